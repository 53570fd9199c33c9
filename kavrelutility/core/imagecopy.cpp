#include "core/imagecopy.h"

#include <algorithm>
#include <cstring>

#include "core/errors.h"

namespace Kavrel {
namespace {

/// A plane or an area of a semi-planar image keeps that type, but consists of luma lines only.
bool LacksChroma(const SImageView& source, const SBufferGeometry& geometry) {
    return GetPixelTypeInfo(source.format.pixelType).IsSemiPlanar() && source.size <= geometry.planes[0].size;
}

void FillWithNeutralChroma(std::uint8_t* buffer, const SPlaneGeometry& plane) {
    for (std::size_t y = 0; y < plane.height; ++y) {
        std::memset(buffer + plane.offset + y * plane.stride, kNeutralChroma, plane.lineBytes);
    }
}

/// Copies up to `count` bytes from `offset` on, as far as the source has them, and zeroes the rest of `room`.
void CopyAndClear(std::uint8_t* destination, std::size_t room, const SImageView& source, std::size_t offset,
                  std::size_t count) {
    count = offset < source.size ? std::min(count, source.size - offset) : 0;
    if (count != 0) {
        std::memmove(destination, source.Bytes() + offset, count);
    }
    std::memset(destination + count, 0, room - count);
}

/// The bytes of the pixel that completes a pair, 8 bits of luma and 8 of chroma.
constexpr std::size_t kPartnerBytes = 2;

}  // namespace

void CheckCopySource(const SImageView& source) {
    const auto& [type, width, height, paddingX, orientation] = source.format;
    const SBufferGeometry geometry = source.format.Geometry();
    const bool lumaOnly = GetPixelTypeInfo(type).IsSemiPlanar() && source.size == geometry.planes[0].size;
    if (source.size < geometry.size && !lumaOnly) {
        Throw(CoreError::kBufferTooSmall, type, width, height, paddingX, source.size, geometry.size);
    }
}

bool KeepsPartner(const SImageView& source, const SBufferGeometry& geometry) {
    const SPlaneGeometry& line = geometry.planes[0];
    return source.partnerInPadding && line.stride - line.lineBytes >= kPartnerBytes;
}

void CopyPixels(std::uint8_t* destination, const SImageView& source) {
    const SBufferGeometry geometry = source.format.Geometry();
    CopyAndClear(destination, geometry.size, source, 0, geometry.size);
    if (geometry.size != 0 && LacksChroma(source, geometry)) {
        FillWithNeutralChroma(destination, geometry.planes[1]);
    }
}

void CopyLines(std::uint8_t* destination, const SBufferGeometry& geometry, const SImageView& source) {
    if (geometry.size == 0) {
        return;
    }
    const SBufferGeometry sourceGeometry = source.format.Geometry();
    const std::size_t partnerBytes = KeepsPartner(source, geometry) ? kPartnerBytes : 0;
    for (std::size_t index = 0; index < geometry.planeCount; ++index) {
        const SPlaneGeometry& from = sourceGeometry.planes[index];
        const SPlaneGeometry& to = geometry.planes[index];
        for (std::size_t y = 0; y < to.height; ++y) {
            CopyAndClear(destination + to.offset + y * to.stride, to.stride, source, from.offset + y * from.stride,
                         std::min(from.lineBytes, to.lineBytes) + partnerBytes);
        }
    }
    if (LacksChroma(source, sourceGeometry)) {
        FillWithNeutralChroma(destination, geometry.planes[1]);
    }
}

}  // namespace Kavrel
