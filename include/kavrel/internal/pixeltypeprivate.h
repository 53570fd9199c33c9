// Where the lines and planes of an image lie in its buffer. Every question about layout is answered here.
#pragma once

#include <kavrel/internal/errors.h>
#include <kavrel/internal/pixeltypetable.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace Kavrel {

inline std::size_t CheckedAdd(std::size_t a, std::size_t b) {
    std::size_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        Throw(InternalError::kSizeOverflow);
    }
    return sum;
}

inline std::size_t CheckedMultiply(std::size_t a, std::size_t b) {
    std::size_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        Throw(InternalError::kSizeOverflow);
    }
    return product;
}

template <class Unsigned>
constexpr Unsigned HalfRoundedUp(Unsigned value) {
    return value / 2 + value % 2;
}

constexpr std::size_t BitsToBytes(std::uint64_t bits) {
    return bits / 8 + (bits % 8 != 0 ? 1 : 0);
}

struct SPlaneGeometry {
    std::size_t offset = 0;     ///< From the start of the buffer.
    std::uint32_t width = 0;    ///< In pixels of this plane.
    std::uint32_t height = 0;   ///< In lines of this plane.
    std::size_t lineBytes = 0;  ///< The pixels of a line, rounded up to a byte.
    std::size_t stride = 0;     ///< `lineBytes` and the padding.
    std::size_t size = 0;
};

struct SBufferGeometry {
    /// The planes in memory: a semi-planar image has two.
    std::array<SPlaneGeometry, 3> planes;
    std::size_t planeCount = 1;
    /// The pixels of a line of the first plane.
    std::uint64_t lineBits = 0;
    /// Lines end inside a byte and have no padding, so they follow each other bit for bit and have no stride.
    bool gapless = false;
    std::size_t size = 0;

    bool LinesEndOnByte() const { return lineBits % 8 == 0; }

    /// The bits from one line of the first plane to the next.
    std::uint64_t BitStride() const { return gapless ? lineBits : CheckedMultiply(planes[0].stride, 8); }

    /// The size without the padding of the last plane's last line, which many buffers lack.
    std::size_t SizeToLastPixel() const {
        const SPlaneGeometry& last = planes[planeCount - 1];
        return last.height == 0 ? size : size - (last.stride - last.lineBytes);
    }
};

/// The geometry of the planes behind the first one, without their offset.
inline SPlaneGeometry ComputeFurtherPlane(const SPixelTypeInfo& info, const SPlaneGeometry& first) {
    SPlaneGeometry plane = first;
    if (info.HasHalfWidthChromaPlanes()) {
        plane.width = HalfRoundedUp(first.width);
        plane.stride = info.IsSemiPlanar() ? first.stride : HalfRoundedUp(first.stride);
        // In an unpadded semi-planar line of odd width, the last Cr sample has no room.
        plane.lineBytes = std::min(std::size_t{plane.width} * (info.IsSemiPlanar() ? 2 : 1), plane.stride);
    }
    if (info.HasHalfHeightChromaPlanes()) {
        plane.height = HalfRoundedUp(first.height);
    }
    plane.size = plane.stride * plane.height;
    return plane;
}

/// Throws InvalidArgumentException if a size does not fit in 64 bits.
inline SBufferGeometry ComputeGeometry(EPixelType type, std::uint32_t width, std::uint32_t height,
                                       std::size_t paddingX) {
    const SPixelTypeInfo info = GetPixelTypeInfo(type);
    const bool singlePlane = info.planes == EPlanes::Single;

    SBufferGeometry geometry;
    geometry.lineBits = std::uint64_t{width} * (singlePlane ? info.BitsPerPixel() : 8 * info.SampleBytes());
    geometry.gapless = !geometry.LinesEndOnByte() && paddingX == 0;

    SPlaneGeometry& first = geometry.planes[0];
    first.width = width;
    first.height = height;
    first.lineBytes = BitsToBytes(geometry.lineBits);
    first.stride = CheckedAdd(first.lineBytes, paddingX);
    first.size = geometry.gapless ? BitsToBytes(CheckedMultiply(geometry.lineBits, height))
                                  : CheckedMultiply(first.stride, height);
    geometry.size = first.size;

    geometry.planeCount = singlePlane ? 1 : info.IsSemiPlanar() ? 2 : 3;
    for (std::size_t index = 1; index < geometry.planeCount; ++index) {
        SPlaneGeometry& plane = geometry.planes[index];
        plane = ComputeFurtherPlane(info, first);
        plane.offset = geometry.size;
        geometry.size = CheckedAdd(geometry.size, plane.size);
    }
    return geometry;
}

/// The bits that `width` pixels of one plane occupy, without padding or rounding.
inline std::uint32_t ComputePlaneStrideBits(EPixelType type, std::uint32_t width) {
    if (width > std::uint32_t{std::numeric_limits<std::int32_t>::max()}) {
        Throw(InternalError::kWidthTooLarge);
    }
    const SPixelTypeInfo info = GetPixelTypeInfo(type);
    if (info.HasHalfWidthChromaPlanes()) {
        Throw(InternalError::kPlanesDiffer);
    }
    if (info.IsPlanar() && info.BitsPerPixel() % 3 != 0) {
        Throw(InternalError::kBitsNotDivisible);
    }
    const std::uint64_t bits = ComputeGeometry(type, width, 0, 0).lineBits;
    if (bits > std::numeric_limits<std::uint32_t>::max()) {
        Throw(InternalError::kStrideTooLarge);
    }
    return static_cast<std::uint32_t>(bits);
}

}  // namespace Kavrel
