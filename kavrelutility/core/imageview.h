// An image as the library's jobs pass it around inside: a format and a buffer that somebody else owns.
#pragma once

#include <kavrel/image.h>
#include <kavrel/internal/pixeltypeprivate.h>

#include <algorithm>

namespace Kavrel {

struct SImageFormat {
    EPixelType pixelType = PixelType_Undefined;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t paddingX = 0;
    EImageOrientation orientation = ImageOrientation_TopDown;

    static SImageFormat Of(const IImage& image);
    bool operator==(const SImageFormat&) const = default;

    SBufferGeometry Geometry() const { return ComputeGeometry(pixelType, width, height, paddingX); }

    /// The place in memory of line y of the picture.
    std::uint32_t MemoryLine(std::uint32_t y) const {
        return orientation == ImageOrientation_TopDown ? y : height - 1 - y;
    }
};

struct SImageView {
    const void* buffer = nullptr;
    /// What the owner declares. Of an area of interest, less may be there: see GetReadableSize.
    std::size_t size = 0;
    SImageFormat format;
    /// In lines of pixel pairs that end with half a pair, the padding starts with the pixel that completes it. So it
    /// does in an area of interest, where that pixel is the parent's next column.
    bool partnerInPadding = false;

    static SImageView Of(const IImage& image);
    /// The view of an image that says it is valid. A caller's image may say so and still give no memory, which throws
    /// `nullBuffer`.
    static SImageView OfValid(const IImage& image, const GenICam::InvalidArgumentError& nullBuffer);

    const std::uint8_t* Bytes() const { return static_cast<const std::uint8_t*>(buffer); }
    /// The bytes that a reader of the pixels may touch: those declared, short of the padding of the last line.
    std::size_t Reach() const { return std::min(size, format.Geometry().SizeToLastPixel()); }

    /// Throws the first error if the buffer is null, and the second if it is smaller than the format needs.
    void Check(const GenICam::InvalidArgumentError& nullBuffer, const GenICam::InvalidArgumentError& tooSmall) const;
};

/// The bytes of an image that may be read: its size, less what lies beyond the memory that an area of interest shares.
std::size_t GetReadableSize(const IImage& image);

/// Whether pixels come in pairs that share their chroma.
constexpr bool HasPixelPairs(const SPixelTypeInfo& info) {
    return info.order == ESampleOrder::Uyvy || info.order == ESampleOrder::Yuyv;
}

/// Whether a reset of the image could write over or free any byte that a reader of the source may touch. An image that
/// shares its memory allocates anew.
bool ResetMayTouch(const IReusableImage& image, const SImageView& source);

/// Whether two blocks of memory have a byte in common.
bool Overlap(const void* first, std::size_t firstSize, const void* second, std::size_t secondSize);

}  // namespace Kavrel
