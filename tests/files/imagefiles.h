// Pictures, and the outside programs that judge our files and make theirs.
#pragma once

#include <kavrel/kavrelimage.h>

#include <ostream>

#include "support/errors.h"
#include "support/files.h"

namespace Kavrel::Test {

/// An image without its padding and line order.
struct SPicture {
    EPixelType type;
    std::uint32_t width;
    std::uint32_t height;
    Bytes pixels;

    bool operator==(const SPicture&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SPicture& picture);

SPicture PictureOf(const IImage& image);
SPicture LoadPicture(const std::string& path);
SPicture LoadPicture(const Bytes& content);

CKavrelImage RandomImage(EPixelType type, std::uint32_t width, std::uint32_t height, std::size_t paddingX = 0,
                         EImageOrientation orientation = ImageOrientation_TopDown);

class ImageFiles : public testing::Test {
protected:
    /// Runs a shell command in the test's folder.
    Bytes Run(const std::string& command) const;
    /// Runs Python statements there, which have Pillow's `Image` and must not contain a double quote.
    Bytes RunPillow(const std::string& statements) const;
    /// The pixels of a file, in the layout of `type`, as ffmpeg decodes them.
    Bytes DecodeWithFfmpeg(const std::string& name, EPixelType type) const;
    /// The last of the arguments is the name of the file.
    void EncodeWithFfmpeg(const SPicture& picture, const std::string& arguments) const;

    CTempFolder m_folder;
};

}  // namespace Kavrel::Test
