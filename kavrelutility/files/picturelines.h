// What the readers and writers share: files hold a picture line by line from the top, whatever its order in memory.
#pragma once

#include <kavrel/win/pixellines.h>

#include <string>

#include "core/imageview.h"
#include "files/errors.h"

namespace Kavrel {

/// What a reader made of a file, from the best to the worst. Only a loaded file touches the image.
enum class ELoadResult {
    Loaded,
    OtherFormat,
    /// The file cannot be opened or read.
    Unreadable,
    /// The reader knows the format, but the file is damaged or cut short.
    Damaged,
};

/// The system's words for an error number that a failed write left, for a message. Some failures leave none.
std::string GetWriteErrorText(int error);

/// Whether there are lines, and every measure fits the signed 32 bits of the file formats. Width 0 is not looked for.
bool HasFileGeometry(std::uint32_t width, std::uint32_t height, std::size_t paddingX);

/// The image must have a single plane, at least one line, and whole bytes for pixels.
Win::SPixelLines GetPictureLines(const SImageView& image);

/// An image that has been reset for a file's picture, with the padding and the line order that it chose.
class CLoadTarget {
public:
    /// A caller's image may give no memory after its reset, or keep another format: either throws one of `errors`.
    CLoadTarget(IReusableImage& image, EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                const FileError::SLoadTargetErrors& errors);

    std::uint8_t* Line(std::uint32_t y) const { return m_buffer + m_format.MemoryLine(y) * m_stride; }
    /// Copies a picture of the image's size and depth, and zeroes the padding.
    void Fill(const Win::SPixelLines& picture) const;

private:
    SImageFormat m_format;
    std::uint8_t* m_buffer = nullptr;
    std::size_t m_stride = 0;
};

}  // namespace Kavrel
