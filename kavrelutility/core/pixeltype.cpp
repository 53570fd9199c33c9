/*
 * Answers questions about a pixel type from its entry in the pixel type table. Only IsMonoImage
 * also tests a bit of the type's own value.
 */
#include <kavrel/pixeltype.h>

#include <kavrel/internal/pixeltypetable.h>

namespace Kavrel {

bool IsPackedPixelType(EPixelType type) {
    return GetPixelTypeInfo(type).packing != EPacking::None;
}

bool IsLsbPackedPixelType(EPixelType type) {
    return GetPixelTypeInfo(type).packing == EPacking::BitStream;
}

EBayerPattern GetBayerPattern(EPixelType type) {
    switch (GetPixelTypeInfo(type).order) {
    case ESampleOrder::BayerRg:
        return BayerPattern_RG;
    case ESampleOrder::BayerGb:
        return BayerPattern_GB;
    case ESampleOrder::BayerGr:
        return BayerPattern_GR;
    case ESampleOrder::BayerBg:
        return BayerPattern_BG;
    default:
        return BayerPattern_None;
    }
}

bool IsMonoImage(EPixelType type) {
    constexpr std::int32_t kMonochromeClass = 0x01000000;
    // Bayer types have one sample per pixel and carry the monochrome class bit too, so they must
    // be excluded by their pattern.
    return type != PixelType_Undefined && (type & kMonochromeClass) != 0 && GetBayerPattern(type) == BayerPattern_None;
}

std::uint32_t GetPlaneCount(EPixelType type) {
    return GetPixelTypeInfo(type).IsPlanar() ? 3 : 1;
}

EPixelType GetPlanePixelType(EPixelType type) {
    const SPixelTypeInfo info = GetPixelTypeInfo(type);
    if (!info.IsPlanar()) {
        return type;
    }
    // A planar type with a depth other than 8, 10 or 12 bits gets Mono16.
    return info.bitDepth == 8 ? Mono8 : info.bitDepth == 10 ? Mono10 : info.bitDepth == 12 ? Mono12 : Mono16;
}

}  // namespace Kavrel
