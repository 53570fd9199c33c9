#pragma once

#include <cstdint>

namespace Kavrel {

/// What the values of an SPixelData are, in their order.
enum EPixelDataKind : std::int32_t {
    PixelDataKind_Undefined = 0,  ///< Pixels of this type cannot be read one by one.
    PixelDataKind_Mono = 1,
    PixelDataKind_YUV = 2,  ///< Y of the pixel; U and V of its pair.
    PixelDataKind_RGB = 3,
    PixelDataKind_RGBA = 4,
    PixelDataKind_BayerR = 5,  ///< The raw sample of a red site.
    PixelDataKind_BayerG = 6,
    PixelDataKind_BayerB = 7,
};

/// The value of one pixel. What is not used is zero.
struct SPixelData {
    EPixelDataKind PixelDataKind = PixelDataKind_Undefined;
    std::uint32_t BitDepth = 0;
    std::int32_t Data[4] = {};
};

}  // namespace Kavrel
