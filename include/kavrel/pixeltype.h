#pragma once

#include <kavrel/gcbase/api.h>

#include <cstdint>

namespace Kavrel {

/// The layout of a pixel. Names, codes and layouts are those of the GenICam Pixel Format Naming Convention; codes with
/// bit 31 set are the SDK's own. Bits 16 to 23 of a code hold the bits per pixel.
enum EPixelType : std::int32_t {
    PixelType_Undefined = -1,

    Mono1LsbPacked = static_cast<std::int32_t>(0x8101000C),
    Mono2LsbPacked = static_cast<std::int32_t>(0x8102000D),
    Mono4LsbPacked = static_cast<std::int32_t>(0x8104000E),
    Mono8 = 0x01080001,
    Mono8s = 0x01080002,
    Mono10 = 0x01100003,
    Mono10Packed = 0x010C0004,
    Mono10p = 0x010A0046,
    Mono12 = 0x01100005,
    Mono12Packed = 0x010C0006,
    Mono12p = 0x010C0047,
    Mono16 = 0x01100007,

    BayerGR8 = 0x01080008,
    BayerRG8 = 0x01080009,
    BayerGB8 = 0x0108000A,
    BayerBG8 = 0x0108000B,
    BayerGR10 = 0x0110000C,
    BayerRG10 = 0x0110000D,
    BayerGB10 = 0x0110000E,
    BayerBG10 = 0x0110000F,
    BayerGR10p = 0x010A0056,
    BayerRG10p = 0x010A0058,
    BayerGB10p = 0x010A0054,
    BayerBG10p = 0x010A0052,
    BayerGR12 = 0x01100010,
    BayerRG12 = 0x01100011,
    BayerGB12 = 0x01100012,
    BayerBG12 = 0x01100013,
    BayerGR12Packed = 0x010C002A,
    BayerRG12Packed = 0x010C002B,
    BayerGB12Packed = 0x010C002C,
    BayerBG12Packed = 0x010C002D,
    BayerGR12p = 0x010C0057,
    BayerRG12p = 0x010C0059,
    BayerGB12p = 0x010C0055,
    BayerBG12p = 0x010C0053,
    BayerGR16 = 0x0110002E,
    BayerRG16 = 0x0110002F,
    BayerGB16 = 0x01100030,
    BayerBG16 = 0x01100031,

    RGB8 = 0x02180014,
    BGR8 = 0x02180015,
    RGBa8 = 0x02200016,
    BGRa8 = 0x02200017,
    RGB8_Planar = 0x02180021,
    RGB10 = 0x02300018,
    BGR10 = 0x02300019,
    RGB10V1Packed = 0x0220001C,
    RGB10p32 = 0x0220001D,
    RGB10_Planar = 0x02300022,
    RGB12 = 0x0230001A,
    BGR12 = 0x0230001B,
    RGB12V1Packed = 0x02240034,
    RGB12_Planar = 0x02300023,
    RGB16 = 0x02300033,
    RGB16_Planar = 0x02300024,

    YUV411_8_UYYVYY = 0x020C001E,
    YUV422_8_UYVY = 0x0210001F,
    YUV422_8 = 0x02100032,
    YUV8_UYV = 0x02180020,
    YCbCr420_8_YY_CbCr_Semiplanar = 0x020C0112,
    YCbCr422_8_YY_CbCr_Semiplanar = 0x02100113,
    YCbCr420_8_Planar = static_cast<std::int32_t>(0x820C0040),
    YCbCr422_8_Planar = static_cast<std::int32_t>(0x82100042),
    YCbCr444_8_Planar = static_cast<std::int32_t>(0x82180044),
};

/// The colours of the first line of the 2 x 2 cell that repeats over a Bayer image.
enum EBayerPattern : std::int32_t {
    BayerPattern_RG = 0,
    BayerPattern_GB = 1,
    BayerPattern_GR = 2,
    BayerPattern_BG = 3,
    BayerPattern_None = 4,
};

// These never fail: a code that is not listed above is outside every set.

/// Whether samples cross byte boundaries, or several share a byte.
KAVREL_API bool IsPackedPixelType(EPixelType type);
/// Whether samples follow each other without gaps, from the lowest bit of each byte upwards.
KAVREL_API bool IsLsbPackedPixelType(EPixelType type);
KAVREL_API EBayerPattern GetBayerPattern(EPixelType type);
/// Whether the code has the monochrome bit, 24, and is no Bayer type.
KAVREL_API bool IsMonoImage(EPixelType type);
/// 3 for the planar types; 1 for all others, the semi-planar ones included.
KAVREL_API std::uint32_t GetPlaneCount(EPixelType type);
/// The monochrome type of one plane of a planar type; any other type itself.
KAVREL_API EPixelType GetPlanePixelType(EPixelType type);

}  // namespace Kavrel
