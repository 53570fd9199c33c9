// The one table of pixel types.
#pragma once

#include <kavrel/pixeltype.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace Kavrel {

/// What the samples of a pixel mean, in memory order. A fourth sample is alpha.
enum class ESampleOrder : std::uint8_t {
    // No row of the table has this order. It marks the answer of GetPixelTypeInfo for a code that
    // was not found.
    Unknown,
    Grey,
    // The two letters are the colours of the first two pixels of the first line. The line below
    // starts with the other two of the 2 x 2 cell, so RG stands above GB.
    BayerRg,
    BayerGb,
    BayerGr,
    BayerBg,
    // Says nothing about the number of samples or planes: RGB8, RGBa8 and RGB8_Planar share this
    // order and differ in samplesPerPixel or planes.
    Rgb,
    Bgr,
    // Used by the planar and semi-planar rows, where the order is that of the planes. The four
    // orders below belong to single-plane types, whose chroma lies between the luma samples.
    Yuv,
    Uyv,
    Uyvy,
    Yuyv,
    // Four pixels share one U and one V, so six bytes hold four pixels, which is 12 bits per
    // pixel.
    Uyyvyy,
};

enum class EPacking : std::uint8_t {
    None,       ///< A sample is a byte or a little-endian word.
    // A line may end inside a byte: three pixels of Mono10p take 30 bits. Without padding, the
    // next line then starts in the same byte, which SBufferGeometry calls gapless.
    BitStream,  ///< Samples follow each other bit for bit, lowest bit first.
    // Each sample takes 12 bits of room even if its depth is 10, so Mono10Packed and Mono12Packed
    // images of the same dimensions have the same size.
    Pairs,      ///< Two samples in three bytes; the middle one holds the low bits of both.
    Words,      ///< Three samples in 32 bits. Never unpacked here.
};

// 444 keeps chroma at full size, 422 halves its width, and 420 halves width and height, each
// rounded up. A semi-planar type has Cb and Cr interleaved in one second plane. Unpadded 5 x 3
// pixels take 15 + 6 + 6 = 27 bytes as Planar420, and 15 + 10 = 25 as SemiPlanar420, whose second
// plane keeps the stride of the first.
enum class EPlanes : std::uint8_t { Single, Planar444, Planar422, Planar420, SemiPlanar422, SemiPlanar420 };

/// The value of Cb and Cr in a grey pixel.
constexpr std::uint8_t kNeutralChroma = 128;

// The rows of kPixelTypes fill these fields by position, so a change of their order has to be made
// in every row too.
struct SPixelTypeInfo {
    EPixelType type;
    // The significant bits of one sample, not the room that it takes: a Mono10 sample has depth 10
    // and lies in a 16-bit word.
    std::uint8_t bitDepth;
    // Counts the components of a pixel even where neighbours share chroma. The product with
    // bitDepth is therefore not the pixel's size: YUV422_8 gives 3 x 8 = 24, but takes 16 bits per
    // pixel.
    std::uint8_t samplesPerPixel;
    ESampleOrder order;
    EPacking packing;
    EPlanes planes;

    // For types with shared chroma this is the average over the whole image, for instance 12 for
    // YCbCr420_8_Planar. A line of its first plane has 8 bits per pixel, which is why
    // ComputeGeometry uses SampleBytes for types with several planes.
    constexpr std::uint32_t BitsPerPixel() const {
        // The pixel type code carries the size in bits 16 to 23: Mono8 is 0x01080001, which gives
        // 0x08. PixelType_Undefined is caught before its bits are read, so it has the size 0
        // whatever its value.
        return type == PixelType_Undefined ? 0 : static_cast<std::uint32_t>(type) >> 16 & 0xFF;
    }
    /// The size of a sample that is not packed, or once it is unpacked.
    constexpr std::uint32_t SampleBytes() const { return bitDepth > 8 || packing != EPacking::None ? 2 : 1; }
    constexpr bool IsSemiPlanar() const { return planes == EPlanes::SemiPlanar422 || planes == EPlanes::SemiPlanar420; }
    // True only for three separate planes. A false answer does not mean a single plane, as
    // semi-planar types give it too; compare `planes` with EPlanes::Single for that.
    constexpr bool IsPlanar() const { return planes != EPlanes::Single && !IsSemiPlanar(); }
    constexpr bool HasHalfWidthChromaPlanes() const {
        // Works by exclusion, so a new enumerator counts as half width unless it is named here.
        // Semi-planar types are included: their second plane has half the width in pixels, but two
        // samples for each.
        return planes != EPlanes::Single && planes != EPlanes::Planar444;
    }
    // Each type that is true here also has half-width chroma. An odd height is rounded up, so 3
    // lines of luma have 2 of chroma.
    constexpr bool HasHalfHeightChromaPlanes() const {
        return planes == EPlanes::Planar420 || planes == EPlanes::SemiPlanar420;
    }
};

// clang-format off
inline constexpr auto kPixelTypes = std::to_array<SPixelTypeInfo>({
    // type                     depth, samples
    {Mono1LsbPacked,                 1, 1, ESampleOrder::Grey,    EPacking::BitStream, EPlanes::Single},
    {Mono2LsbPacked,                 2, 1, ESampleOrder::Grey,    EPacking::BitStream, EPlanes::Single},
    {Mono4LsbPacked,                 4, 1, ESampleOrder::Grey,    EPacking::BitStream, EPlanes::Single},
    {Mono8,                          8, 1, ESampleOrder::Grey,    EPacking::None,      EPlanes::Single},
    {Mono8s,                         8, 1, ESampleOrder::Grey,    EPacking::None,      EPlanes::Single},
    {Mono10,                        10, 1, ESampleOrder::Grey,    EPacking::None,      EPlanes::Single},
    {Mono10Packed,                  10, 1, ESampleOrder::Grey,    EPacking::Pairs,     EPlanes::Single},
    {Mono10p,                       10, 1, ESampleOrder::Grey,    EPacking::BitStream, EPlanes::Single},
    {Mono12,                        12, 1, ESampleOrder::Grey,    EPacking::None,      EPlanes::Single},
    {Mono12Packed,                  12, 1, ESampleOrder::Grey,    EPacking::Pairs,     EPlanes::Single},
    {Mono12p,                       12, 1, ESampleOrder::Grey,    EPacking::BitStream, EPlanes::Single},
    {Mono16,                        16, 1, ESampleOrder::Grey,    EPacking::None,      EPlanes::Single},

    {BayerGR8,                       8, 1, ESampleOrder::BayerGr, EPacking::None,      EPlanes::Single},
    {BayerRG8,                       8, 1, ESampleOrder::BayerRg, EPacking::None,      EPlanes::Single},
    {BayerGB8,                       8, 1, ESampleOrder::BayerGb, EPacking::None,      EPlanes::Single},
    {BayerBG8,                       8, 1, ESampleOrder::BayerBg, EPacking::None,      EPlanes::Single},
    {BayerGR10,                     10, 1, ESampleOrder::BayerGr, EPacking::None,      EPlanes::Single},
    {BayerRG10,                     10, 1, ESampleOrder::BayerRg, EPacking::None,      EPlanes::Single},
    {BayerGB10,                     10, 1, ESampleOrder::BayerGb, EPacking::None,      EPlanes::Single},
    {BayerBG10,                     10, 1, ESampleOrder::BayerBg, EPacking::None,      EPlanes::Single},
    {BayerGR10p,                    10, 1, ESampleOrder::BayerGr, EPacking::BitStream, EPlanes::Single},
    {BayerRG10p,                    10, 1, ESampleOrder::BayerRg, EPacking::BitStream, EPlanes::Single},
    {BayerGB10p,                    10, 1, ESampleOrder::BayerGb, EPacking::BitStream, EPlanes::Single},
    {BayerBG10p,                    10, 1, ESampleOrder::BayerBg, EPacking::BitStream, EPlanes::Single},
    {BayerGR12,                     12, 1, ESampleOrder::BayerGr, EPacking::None,      EPlanes::Single},
    {BayerRG12,                     12, 1, ESampleOrder::BayerRg, EPacking::None,      EPlanes::Single},
    {BayerGB12,                     12, 1, ESampleOrder::BayerGb, EPacking::None,      EPlanes::Single},
    {BayerBG12,                     12, 1, ESampleOrder::BayerBg, EPacking::None,      EPlanes::Single},
    {BayerGR12Packed,               12, 1, ESampleOrder::BayerGr, EPacking::Pairs,     EPlanes::Single},
    {BayerRG12Packed,               12, 1, ESampleOrder::BayerRg, EPacking::Pairs,     EPlanes::Single},
    {BayerGB12Packed,               12, 1, ESampleOrder::BayerGb, EPacking::Pairs,     EPlanes::Single},
    {BayerBG12Packed,               12, 1, ESampleOrder::BayerBg, EPacking::Pairs,     EPlanes::Single},
    {BayerGR12p,                    12, 1, ESampleOrder::BayerGr, EPacking::BitStream, EPlanes::Single},
    {BayerRG12p,                    12, 1, ESampleOrder::BayerRg, EPacking::BitStream, EPlanes::Single},
    {BayerGB12p,                    12, 1, ESampleOrder::BayerGb, EPacking::BitStream, EPlanes::Single},
    {BayerBG12p,                    12, 1, ESampleOrder::BayerBg, EPacking::BitStream, EPlanes::Single},
    {BayerGR16,                     16, 1, ESampleOrder::BayerGr, EPacking::None,      EPlanes::Single},
    {BayerRG16,                     16, 1, ESampleOrder::BayerRg, EPacking::None,      EPlanes::Single},
    {BayerGB16,                     16, 1, ESampleOrder::BayerGb, EPacking::None,      EPlanes::Single},
    {BayerBG16,                     16, 1, ESampleOrder::BayerBg, EPacking::None,      EPlanes::Single},

    {RGB8,                           8, 3, ESampleOrder::Rgb,     EPacking::None,      EPlanes::Single},
    {BGR8,                           8, 3, ESampleOrder::Bgr,     EPacking::None,      EPlanes::Single},
    {RGBa8,                          8, 4, ESampleOrder::Rgb,     EPacking::None,      EPlanes::Single},
    {BGRa8,                          8, 4, ESampleOrder::Bgr,     EPacking::None,      EPlanes::Single},
    {RGB8_Planar,                    8, 3, ESampleOrder::Rgb,     EPacking::None,      EPlanes::Planar444},
    {RGB10,                         10, 3, ESampleOrder::Rgb,     EPacking::None,      EPlanes::Single},
    {BGR10,                         10, 3, ESampleOrder::Bgr,     EPacking::None,      EPlanes::Single},
    {RGB10V1Packed,                 10, 3, ESampleOrder::Rgb,     EPacking::Words,     EPlanes::Single},
    {RGB10p32,                      10, 3, ESampleOrder::Rgb,     EPacking::Words,     EPlanes::Single},
    {RGB10_Planar,                  10, 3, ESampleOrder::Rgb,     EPacking::None,      EPlanes::Planar444},
    {RGB12,                         12, 3, ESampleOrder::Rgb,     EPacking::None,      EPlanes::Single},
    {BGR12,                         12, 3, ESampleOrder::Bgr,     EPacking::None,      EPlanes::Single},
    {RGB12V1Packed,                 12, 3, ESampleOrder::Rgb,     EPacking::Pairs,     EPlanes::Single},
    {RGB12_Planar,                  12, 3, ESampleOrder::Rgb,     EPacking::None,      EPlanes::Planar444},
    {RGB16,                         16, 3, ESampleOrder::Rgb,     EPacking::None,      EPlanes::Single},
    {RGB16_Planar,                  16, 3, ESampleOrder::Rgb,     EPacking::None,      EPlanes::Planar444},

    {YUV411_8_UYYVYY,                8, 3, ESampleOrder::Uyyvyy,  EPacking::None,      EPlanes::Single},
    {YUV422_8_UYVY,                  8, 3, ESampleOrder::Uyvy,    EPacking::None,      EPlanes::Single},
    {YUV422_8,                       8, 3, ESampleOrder::Yuyv,    EPacking::None,      EPlanes::Single},
    {YUV8_UYV,                       8, 3, ESampleOrder::Uyv,     EPacking::None,      EPlanes::Single},
    {YCbCr420_8_YY_CbCr_Semiplanar,  8, 3, ESampleOrder::Yuv,     EPacking::None,      EPlanes::SemiPlanar420},
    {YCbCr422_8_YY_CbCr_Semiplanar,  8, 3, ESampleOrder::Yuv,     EPacking::None,      EPlanes::SemiPlanar422},
    {YCbCr420_8_Planar,              8, 3, ESampleOrder::Yuv,     EPacking::None,      EPlanes::Planar420},
    {YCbCr422_8_Planar,              8, 3, ESampleOrder::Yuv,     EPacking::None,      EPlanes::Planar422},
    {YCbCr444_8_Planar,              8, 3, ESampleOrder::Yuv,     EPacking::None,      EPlanes::Planar444},
});
// clang-format on

/// Never fails: a code that is not in the table counts as one sample that fills the pixel.
constexpr SPixelTypeInfo GetPixelTypeInfo(EPixelType type) {
    // A linear search, in which the first row with the code wins. The row is returned as a copy,
    // so callers may keep or change it.
    for (const SPixelTypeInfo& info : kPixelTypes) {
        if (info.type == type) {
            return info;
        }
    }
    // With no packing and a single plane, ComputeGeometry takes the line size from the code's own
    // bits per pixel, so an unlisted type still gets a buffer size.
    SPixelTypeInfo unlisted{type, 0, 1, ESampleOrder::Unknown, EPacking::None, EPlanes::Single};
    // BitsPerPixel reads nothing but `type`, so it can be called while the depth is still 0. Its
    // result is at most 255 and fits the cast. A code that states 16 bits gets depth 16 and two
    // sample bytes; PixelType_Undefined gets depth 0.
    unlisted.bitDepth = static_cast<std::uint8_t>(unlisted.BitsPerPixel());
    return unlisted;
}

}  // namespace Kavrel
