/*
 * Turns images in memory into lines counted from the top, and back. A writer takes its lines from
 * GetPictureLines; a reader builds a CLoadTarget, which resets the image and checks what came of
 * it, and then fills it through Line or Fill.
 */
#include "files/picturelines.h"

#include <kavrel/base/pixelarithmetic.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <system_error>

namespace Kavrel {

std::string GetWriteErrorText(int error) {
    // The system's text for 0 would read like a success.
    return error != 0 ? std::generic_category().message(error) : "no cause given";
}

bool HasFileGeometry(std::uint32_t width, std::uint32_t height, std::size_t paddingX) {
    constexpr std::size_t kMaxMeasure = std::numeric_limits<std::int32_t>::max();
    return height != 0 && std::max<std::size_t>({width, height, paddingX}) <= kMaxMeasure;
}

Win::SPixelLines GetPictureLines(const SImageView& image) {
    const SImageFormat& format = image.format;
    // The stride must be signed before it is negated. A bottom-up image of 4 lines with 10 bytes
    // each starts at byte 30 and has the pitch -10.
    const auto stride = static_cast<std::ptrdiff_t>(format.Geometry().planes[0].stride);
    return {image.Bytes() + format.MemoryLine(0) * stride,
            format.orientation == ImageOrientation_TopDown ? stride : -stride, format.width, format.height,
            static_cast<Win::WORD>(BitPerPixel(format.pixelType))};
}

CLoadTarget::CLoadTarget(IReusableImage& image, EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                         const FileError::SLoadTargetErrors& errors) {
    image.Reset(pixelType, width, height, ImageOrientation_TopDown);
    // The format is read back because the image may have chosen its own padding and line order.
    // Those two may differ from the request, as Line and Fill follow them.
    m_format = SImageFormat::Of(image);
    m_buffer = static_cast<std::uint8_t*>(image.GetBuffer());
    if (m_buffer == nullptr) {
        Throw(errors.nullBuffer);
    }
    // The lines are written as the picture has them, so a caller's image that kept another format would be overrun.
    const SBufferGeometry geometry = m_format.Geometry();
    const bool holdsPicture = m_format.pixelType == pixelType && m_format.width == width && m_format.height == height &&
                              image.GetImageSize() >= geometry.size;
    if (!holdsPicture) {
        Throw(errors.otherFormat);
    }
    m_stride = geometry.planes[0].stride;
}

void CLoadTarget::Fill(const Win::SPixelLines& picture) const {
    // One copy will do only if both sides have the same stride and order. Lines of 3 bytes that
    // the picture keeps 4 bytes apart are copied one by one.
    const bool oneBlock = m_format.orientation == ImageOrientation_TopDown && m_format.paddingX == 0 &&
                          picture.pitch == static_cast<std::ptrdiff_t>(m_stride);
    if (oneBlock) {
        std::memcpy(m_buffer, picture.top, m_stride * picture.height);
        return;
    }
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        std::memcpy(Line(y), picture.Line(y), picture.LineBytes());
        std::memset(Line(y) + picture.LineBytes(), 0, m_format.paddingX);
    }
}

}  // namespace Kavrel
