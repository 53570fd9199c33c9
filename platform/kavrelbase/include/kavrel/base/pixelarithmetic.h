// Sizes of pixels, lines and images. A size that overflows is an InvalidArgumentException.
#pragma once

#include <kavrel/base/api.h>
#include <kavrel/pixeltype.h>

#include <cstddef>
#include <cstdint>

namespace Kavrel {

/// The bits that a pixel occupies in memory, unused ones included; the average where chroma is subsampled.
KAVREL_BASE_API std::uint32_t BitPerPixel(EPixelType type);
/// The significant bits of one sample.
KAVREL_BASE_API std::uint32_t BitDepth(EPixelType type);
/// 1 for monochrome and Bayer types, 4 for types with alpha, 3 for the other colour types.
KAVREL_BASE_API std::uint32_t SamplesPerPixel(EPixelType type);

/// The bytes from one line to the next; in the first plane, if there are several.
///
/// Returns false if the pixels of a line end inside a byte. With padding, such a line is rounded up to a byte and
/// `stride` is written all the same. Without, lines follow each other bit for bit and `stride` is left untouched.
KAVREL_BASE_API bool ComputeStride(std::size_t& stride, EPixelType type, std::uint32_t width, std::size_t paddingX = 0);
/// The bytes of all lines of all planes, the padding of the last line included.
KAVREL_BASE_API std::size_t ComputeBufferSize(EPixelType type, std::uint32_t width, std::uint32_t height,
                                              std::size_t paddingX = 0);
/// The padding of lines that lie `stride` bytes apart. Throws InvalidArgumentException if the pixels do not fit.
KAVREL_BASE_API std::size_t ComputePaddingX(std::size_t stride, EPixelType type, std::uint32_t width);

}  // namespace Kavrel
