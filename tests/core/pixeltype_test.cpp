/*
 * Compares what the pixel type functions answer with what the name of each type implies, so that a
 * wrong table entry shows up without a second table. The first test merges three lists of named
 * types into one map and derives each expected answer from the name. The others cover codes
 * outside the lists and the limits of ComputePlaneStrideBits.
 */
#include <kavrel/base/pixelarithmetic.h>
#include <kavrel/internal/pixeltypeprivate.h>

#include <map>

#include "support/errors.h"
#include "support/pixeltypes.h"

namespace Kavrel::Test {
namespace {

TEST(PixelType, EveryTypeIsWhatItsNameSays) {
    // Keyed by type, so a type that appears in more than one list counts once.
    std::map<EPixelType, SNamedType> all;
    const auto add = [&](const auto& types) {
        for (const SNamedType& named : types) {
            all[named.type] = named;
        }
    };
    add(kConverterInputs);
    add(kConverterOutputs);
    add(kUnconvertedTypes);
    ASSERT_EQ(all.size(), 65U);

    for (const auto& [type, named] : all) {
        SCOPED_TRACE(named.name);
        // RGB10p32 has its p inside the name and so is not LSB packed, but the p32 check below
        // still makes it a packed type.
        const bool lsbPacked = named.name.ends_with('p') || named.Has("LsbPacked");
        const bool planar = named.name.ends_with("_Planar");
        // Each pattern takes three characters in the string, so the position divided by 3 is its
        // number: GR is found at 6 and gives 2. The value 4 stands for no pattern.
        const auto pattern = named.Has("Bayer") ? std::string_view("RG GB GR BG").find(named.name.substr(5, 2)) / 3 : 4;
        EXPECT_EQ(IsLsbPackedPixelType(type), lsbPacked);
        EXPECT_EQ(IsPackedPixelType(type), lsbPacked || named.Has("Packed") || named.Has("p32"));
        EXPECT_EQ(GetBayerPattern(type), static_cast<EBayerPattern>(pattern));
        EXPECT_EQ(IsMonoImage(type), named.Has("Mono"));
        EXPECT_EQ(BitDepth(type), DepthOf(named));
        EXPECT_EQ(SamplesPerPixel(type), named.Has("Mono") || named.Has("Bayer") ? 1U : named.Has("a8") ? 4U : 3U);
        EXPECT_EQ(GetPlaneCount(type), planar ? 3U : 1U);
        // A plane type outside the lists would give an empty name here and fail. RGB16_Planar, for
        // example, must lead to Mono16.
        EXPECT_EQ(all[GetPlanePixelType(type)].name,
                  planar ? "Mono" + std::to_string(DepthOf(named)) : std::string(named.name));
    }
}

TEST(PixelType, UnlistedCodesAreInNoSet) {
    const auto unlistedMono = static_cast<EPixelType>(0x01200111);
    for (const EPixelType type : {PixelType_Undefined, unlistedMono}) {
        EXPECT_FALSE(IsPackedPixelType(type));
        EXPECT_EQ(GetBayerPattern(type), BayerPattern_None);
        EXPECT_EQ(GetPlaneCount(type), 1U);
        EXPECT_EQ(GetPlanePixelType(type), type);
        // The made-up code still counts as mono, so that answer does not depend on being listed.
        EXPECT_EQ(IsMonoImage(type), type == unlistedMono);
    }
}

TEST(PixelType, PlaneStrideBitsKeepsItsOwnLimits) {
    // Three pixels of 12 bits give 36, not rounded up to whole bytes. A planar type counts one
    // plane only: 10 * 8 is 80.
    EXPECT_EQ(ComputePlaneStrideBits(Mono12p, 3), 36U);
    EXPECT_EQ(ComputePlaneStrideBits(RGB8_Planar, 10), 80U);
    EXPECT_EQ(ComputePlaneStrideBits(RGB16, 100), 4800U);
    const auto refusal = [](unsigned line) { return Raises<InvalidArgumentException>("pixeltypeprivate", line); };
    EXPECT_THAT([] { ComputePlaneStrideBits(YCbCr420_8_Planar, 0x80000000); }, refusal(37));
    EXPECT_THAT([] { ComputePlaneStrideBits(YCbCr422_8_YY_CbCr_Semiplanar, 0); }, refusal(49));
    // 48 bits times 0x7FFFFFFF pixels is about 1.03e11, far beyond 32 bits.
    EXPECT_THAT([] { ComputePlaneStrideBits(RGB16, 0x7FFFFFFF); }, refusal(66));
}

}  // namespace
}  // namespace Kavrel::Test
