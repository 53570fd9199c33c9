#include <kavrel/base/pixelarithmetic.h>

#include <kavrel/internal/pixeltypeprivate.h>

#include "errors.h"

namespace Kavrel {

std::uint32_t BitPerPixel(EPixelType type) {
    return GetPixelTypeInfo(type).BitsPerPixel();
}

std::uint32_t BitDepth(EPixelType type) {
    return GetPixelTypeInfo(type).bitDepth;
}

std::uint32_t SamplesPerPixel(EPixelType type) {
    return GetPixelTypeInfo(type).samplesPerPixel;
}

bool ComputeStride(std::size_t& stride, EPixelType type, std::uint32_t width, std::size_t paddingX) {
    const SBufferGeometry geometry = ComputeGeometry(type, width, 0, paddingX);
    if (!geometry.gapless) {
        stride = geometry.planes[0].stride;
    }
    return geometry.LinesEndOnByte();
}

std::size_t ComputeBufferSize(EPixelType type, std::uint32_t width, std::uint32_t height, std::size_t paddingX) {
    return ComputeGeometry(type, width, height, paddingX).size;
}

std::size_t ComputePaddingX(std::size_t stride, EPixelType type, std::uint32_t width) {
    const std::size_t lineBytes = ComputeGeometry(type, width, 0, 0).planes[0].lineBytes;
    if (stride < lineBytes) {
        Throw(BaseError::kStrideTooSmall, stride, width);
    }
    return stride - lineBytes;
}

}  // namespace Kavrel
