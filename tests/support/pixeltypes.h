// The pixel types by name. Tests work out what a type is from its name, not from the library's table.
#pragma once

#include <kavrel/pixeltype.h>

#include <string_view>

namespace Kavrel::Test {

// The name is the enumerator's own spelling, made by the macros below from the same token as the
// value, so the two cannot drift apart. Has is a plain, case-sensitive substring search: "Mono1"
// is found in Mono10 and Mono16 as well as in Mono1LsbPacked, so pass a part long enough to be
// unambiguous.
struct SNamedType {
    EPixelType type;
    std::string_view name;

    constexpr bool Has(std::string_view part) const { return name.find(part) != std::string_view::npos; }
};

#define KAVREL_NAMED(type) \
    SNamedType {           \
        type, #type        \
    }
// The suffix is pasted on before KAVREL_NAMED turns its argument into text, so 10p gives the names
// BayerGR10p, BayerRG10p, BayerGB10p and BayerBG10p.
#define KAVREL_NAMED_BAYER(suffix)                                                               \
    KAVREL_NAMED(BayerGR##suffix), KAVREL_NAMED(BayerRG##suffix), KAVREL_NAMED(BayerGB##suffix), \
        KAVREL_NAMED(BayerBG##suffix)

constexpr SNamedType kConverterInputs[] = {
    KAVREL_NAMED(Mono1LsbPacked),
    KAVREL_NAMED(Mono2LsbPacked),
    KAVREL_NAMED(Mono4LsbPacked),
    KAVREL_NAMED(Mono8),
    KAVREL_NAMED(Mono10),
    KAVREL_NAMED(Mono10Packed),
    KAVREL_NAMED(Mono10p),
    KAVREL_NAMED(Mono12),
    KAVREL_NAMED(Mono12Packed),
    KAVREL_NAMED(Mono12p),
    KAVREL_NAMED(Mono16),
    KAVREL_NAMED_BAYER(8),
    KAVREL_NAMED_BAYER(10),
    KAVREL_NAMED_BAYER(12),
    KAVREL_NAMED_BAYER(12Packed),
    KAVREL_NAMED_BAYER(10p),
    KAVREL_NAMED_BAYER(12p),
    KAVREL_NAMED_BAYER(16),
    KAVREL_NAMED(RGB8),
    KAVREL_NAMED(BGR8),
    KAVREL_NAMED(RGBa8),
    KAVREL_NAMED(BGRa8),
    KAVREL_NAMED(RGB10),
    KAVREL_NAMED(BGR10),
    KAVREL_NAMED(RGB12),
    KAVREL_NAMED(BGR12),
    KAVREL_NAMED(RGB12V1Packed),
    KAVREL_NAMED(RGB16),
    KAVREL_NAMED(RGB8_Planar),
    KAVREL_NAMED(RGB16_Planar),
    KAVREL_NAMED(YUV422_8_UYVY),
    KAVREL_NAMED(YUV422_8),
    KAVREL_NAMED(YCbCr422_8_YY_CbCr_Semiplanar),
    KAVREL_NAMED(YCbCr420_8_YY_CbCr_Semiplanar),
};

constexpr SNamedType kConverterOutputs[] = {
    KAVREL_NAMED(Mono8),
    KAVREL_NAMED(Mono16),
    KAVREL_NAMED(RGB8),
    KAVREL_NAMED(BGR8),
    KAVREL_NAMED(BGRa8),
    KAVREL_NAMED(RGB16),
    KAVREL_NAMED(RGB8_Planar),
    KAVREL_NAMED(RGB16_Planar),
    KAVREL_NAMED(YCbCr444_8_Planar),
    KAVREL_NAMED(YCbCr422_8_Planar),
    KAVREL_NAMED(YCbCr420_8_Planar),
};

constexpr SNamedType kUnconvertedTypes[] = {
    KAVREL_NAMED(Mono8s),   KAVREL_NAMED(YUV411_8_UYYVYY), KAVREL_NAMED(YUV8_UYV),     KAVREL_NAMED(RGB10V1Packed),
    KAVREL_NAMED(RGB10p32), KAVREL_NAMED(RGB10_Planar),    KAVREL_NAMED(RGB12_Planar),
};

#undef KAVREL_NAMED_BAYER
#undef KAVREL_NAMED

/// The first number in the name, but 8 for the YUV types.
constexpr unsigned DepthOf(const SNamedType& named) {
    // In a name such as YUV422_8 the first number is the chroma sampling, and the loop below would
    // give 422. The test takes in the YCbCr names too.
    if (named.name.starts_with('Y')) {
        return 8;
    }
    unsigned depth = 0;
    // Reading stops at the first character that is not a digit, so RGB12V1Packed gives 12 and
    // RGB10p32 gives 10. For a name without a 1, 2, 4 or 8, find_first_of returns npos and substr
    // throws.
    for (const char digit : named.name.substr(named.name.find_first_of("1248"))) {
        if (digit < '0' || digit > '9') {
            break;
        }
        depth = 10 * depth + (digit - '0');
    }
    return depth;
}

}  // namespace Kavrel::Test
