/*
 * Brings images into the form of SPicture, in which they compare equal however their lines were
 * stored, and runs command-line tools that write or decode files independently of CKavrelImage.
 * Pictures from a file or from memory are loaded first and then pass through PictureOf. Pillow and
 * ffmpeg are both started through Run, which changes to m_folder, so plain file names refer to the
 * test's own folder.
 */
#include "files/imagefiles.h"

#include <kavrel/base/pixelarithmetic.h>

#include <map>

namespace Kavrel::Test {
namespace {

std::string FfmpegName(EPixelType type) {
    const std::map<EPixelType, std::string> names = {{Mono8, "gray"}, {Mono16, "gray16le"}, {RGB8, "rgb24"},
                                                     {BGR8, "bgr24"}, {BGRa8, "bgra"},      {RGB16, "rgb48le"}};
    // Throws std::out_of_range for a type without an entry, so a new type has to be added to the
    // map first.
    return names.at(type);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const SPicture& picture) {
    return out << picture.width << " x " << picture.height << " of type " << std::hex << picture.type << std::dec << ' '
               << testing::PrintToString(picture.pixels);
}

SPicture PictureOf(const IImage& image) {
    SPicture picture{image.GetPixelType(), image.GetWidth(), image.GetHeight(), {}};
    const std::size_t lineBytes = ComputeBufferSize(picture.type, picture.width, 1, 0);
    for (std::size_t y = 0; y < picture.height; ++y) {
        const std::size_t index = image.GetOrientation() == ImageOrientation_TopDown ? y : picture.height - 1 - y;
        const auto* line =
            static_cast<const std::uint8_t*>(image.GetBuffer()) + index * (lineBytes + image.GetPaddingX());
        // Copies lineBytes only, which leaves the padding out of the comparison.
        picture.pixels.insert(picture.pixels.end(), line, line + lineBytes);
    }
    return picture;
}

SPicture LoadPicture(const std::string& path) {
    CKavrelImage image;
    image.Load(path);
    return PictureOf(image);
}

SPicture LoadPicture(const Bytes& content) {
    const CGuardedBuffer block(content);
    CKavrelImage image;
    CImagePersistence::LoadFromMemory(block.data(), block.size(), image);
    return PictureOf(image);
}

CKavrelImage RandomImage(EPixelType type, std::uint32_t width, std::uint32_t height, std::size_t paddingX,
                         EImageOrientation orientation) {
    // The padding is filled with random bytes too, so code that takes it for pixels gives a
    // visibly different picture.
    const Bytes bytes = RandomBytes(ComputeBufferSize(type, width, height, paddingX));
    CKavrelImage image;
    image.CopyImage(bytes.data(), bytes.size(), type, width, height, paddingX, orientation);
    return image;
}

Bytes ImageFiles::Run(const std::string& command) const {
    return RunCommand("cd " + m_folder / " && " + command);
}

Bytes ImageFiles::RunPillow(const std::string& statements) const {
    // The statements stand within double quotes in the shell, so their Python strings need single
    // quotes.
    return Run("/usr/bin/python3 -c \"import sys; from PIL import Image; " + statements + '"');
}

Bytes ImageFiles::DecodeWithFfmpeg(const std::string& name, EPixelType type) const {
    // On the direct way from a palette to grey, ffmpeg rounds.
    const std::string filter = type == Mono8 ? " -vf format=rgb24,extractplanes=g" : "";
    return Run("ffmpeg -nostdin -v error -xerror -i " + name + filter + " -f rawvideo -pix_fmt " + FfmpegName(type) +
               " -");
}

void ImageFiles::EncodeWithFfmpeg(const SPicture& picture, const std::string& arguments) const {
    WriteFile(m_folder / "pixels", picture.pixels);
    // Raw pixels have no header, so type and size must be given ahead of the input. The arguments
    // come last and name the output.
    Run("ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt " + FfmpegName(picture.type) + " -s " +
        std::to_string(picture.width) + 'x' + std::to_string(picture.height) + " -i pixels " + arguments);
}

}  // namespace Kavrel::Test
