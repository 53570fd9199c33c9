// The converter against the model, byte for byte, with the kernels of every instruction set that this machine has.

#include <kavrel/imageformatconverter.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "converter/kernels/targets.h"
#include "converter/model.h"

#include <hwy/targets.h>

namespace Kavrel::Test {
namespace {

// Runs the check once per instruction set that is both compiled in and supported here, by
// restricting Highway's dispatch to a single target at a time. The mask is static so that it is
// taken before the first restriction, which SupportedTargets() would otherwise reflect.
template <class Check>
void OnEveryTarget(Check check) {
    static const std::int64_t supported = (hwy::SupportedTargets() | HWY_STATIC_TARGET) & HWY_TARGETS;
    // `rest & -rest` picks the lowest set bit and `rest & (rest - 1)` clears it: 1010 in binary
    // yields 0010, then 1000.
    for (std::int64_t rest = supported; rest != 0; rest &= rest - 1) {
        hwy::SetSupportedTargetsForTest(rest & -rest);
        check(hwy::TargetName(rest & -rest));
    }
    // Zero lifts the restriction. An ASSERT that fails inside the check only leaves the check, so
    // this line is still reached.
    hwy::SetSupportedTargetsForTest(0);
}

void Configure(CImageFormatConverter& converter, const SModelCase& c) {
    converter.OutputPixelFormat = c.output.type;
    converter.OutputPaddingX = static_cast<std::int64_t>(c.destinationPadding);
    converter.OutputBitAlignment = c.msbAligned ? OutputBitAlignment_MsbAligned : OutputBitAlignment_LsbAligned;
    converter.OutputOrientation = c.flip ? OutputOrientation_BottomUp : OutputOrientation_Unchanged;
    converter.InconvertibleEdgeHandling = c.edge == EEdge::SetZero ? InconvertibleEdgeHandling_SetZero
                                          : c.edge == EEdge::Clip  ? InconvertibleEdgeHandling_Clip
                                                                   : InconvertibleEdgeHandling_Extend;
    // One converter serves many cases, so a shift from an earlier case can still be set in it when
    // gamma is chosen. It does not count there, which is why it need not be reset.
    converter.MonoConversionMethod = c.gamma ? MonoConversionMethod_Gamma : MonoConversionMethod_Truncate;
    if (c.gamma) {
        converter.Gamma = *c.gamma;
    } else {
        converter.AdditionalLeftShift = c.additionalShift;
    }
}

// Holds one input type against the model. The converter lives through the whole test, so a table
// kept from one case must not leak into the next when the parameters change.
class Exactness : public testing::TestWithParam<SNamedType> {
protected:
    /// Draws height, paddings and line order, and holds the result against the model. Both buffers end at an unreadable
    /// page. The source lacks the padding of its last line, as an area of interest can, and so may the destination.
    void Check(SModelCase c) {
        c.height = Draw({0, 1, 2, 2, 3, 3, 4, 5});
        CheckHeight(c);
    }

    /// The same for the height of `c`.
    void CheckHeight(SModelCase c) {
        c.sourcePadding = Draw({0, 0, 1, 2, 7});
        c.destinationPadding = Draw({0, 0, 1, 2, 5});
        c.flip = Draw({0, 1}) != 0;
        Configure(m_converter, c);

        // The full size, padding of the last line included, is what the converter is told. The
        // buffer itself is shorter by that padding, so reading it would hit the unreadable page.
        // An image without lines has no padding to subtract.
        const std::size_t sourceSize = GetSourceSize(c);
        const Bytes pixels =
            RandomBytes(sourceSize - (c.height != 0 ? c.sourcePadding : 0), static_cast<unsigned>(m_random()));
        auto [expected, lastPadding] = ConvertByModel(c, pixels);
        // Compared before the padding of the last line is perhaps cut off, because the reported
        // size includes it.
        ASSERT_EQ(m_converter.GetBufferSizeForConversion(c.input.type, c.width, c.height), expected.size());
        expected.resize(expected.size() - Draw({0, 1}) * lastPadding);

        const CGuardedBuffer source(pixels);
        const CGuardedBuffer destination(expected);
        OnEveryTarget([&, &wanted = expected](const char* target) {
            // Without the refill, a byte that one target fails to write could still hold the right
            // value from the target before.
            std::memset(destination.data(), 0xCD, destination.size());
            m_converter.Convert(destination.data(), destination.size(), source.data(), sourceSize, c.input.type,
                                c.width, c.height, c.sourcePadding, ImageOrientation_TopDown);
            ASSERT_EQ(destination.Content(), wanted)
                << target << ", to " << c.output.name << ", " << c.width << " x " << c.height << ", padding "
                << c.sourcePadding << " to " << c.destinationPadding << ", MSB " << c.msbAligned << ", edge "
                << static_cast<int>(c.edge) << ", flip " << c.flip << ", gamma " << c.gamma.value_or(0) << ", shift "
                << c.additionalShift;
        });
    }

    // Listing a value twice makes it twice as likely. The list must not be empty, as its size is
    // the divisor.
    unsigned Draw(std::initializer_list<unsigned> values) { return values.begin()[m_random() % values.size()]; }

private:
    CImageFormatConverter m_converter;
    // Seeding with the type gives each input the same sequence of draws on every run, so a failure
    // can be repeated.
    std::mt19937 m_random{static_cast<unsigned>(GetParam().type)};
};

TEST_P(Exactness, EveryOutput) {
    // Around one and two steps of each vector size, for full lines, Bayer lines and chroma lines.
    constexpr std::uint32_t kWidths[] = {0,  1,  2,  3,  4,  5,  8,  9,   15,  16,  17,  18, 31,
                                         32, 33, 34, 63, 64, 65, 66, 127, 128, 129, 130, 199};
    for (const SNamedType& output : kConverterOutputs) {
        for (const EEdge edge : {EEdge::SetZero, EEdge::Clip, EEdge::Extend}) {
            for (const bool msbAligned : {false, true}) {
                for (const std::uint32_t width : kWidths) {
                    // A fatal failure only returns from Check. This wrapper ends the test at the
                    // first one instead of going on through the remaining widths.
                    ASSERT_NO_FATAL_FAILURE(Check({.input = GetParam(),
                                                   .output = output,
                                                   .width = width,
                                                   .msbAligned = msbAligned,
                                                   .edge = edge}));
                }
            }
        }
    }
}

// A class of its own lets these tests be instantiated with a shorter list of inputs than
// Exactness.
class MonoExactness : public Exactness {};

TEST_P(MonoExactness, TablesAndLongLines) {
    for (const SNamedType& output : kConverterOutputs) {
        for (const bool msbAligned : {false, true}) {
            // One-bit lines need 512 pixels to fill a vector.
            SModelCase c{.input = GetParam(), .output = output, .msbAligned = msbAligned};
            for (const int shift : {0, -16, -2, 1, 5, 16}) {
                c.width = Draw({517, 555, 1031});
                c.additionalShift = shift;
                ASSERT_NO_FATAL_FAILURE(Check(c));
            }
            // This loop has to follow the one over the shifts: once set, the gamma stays in `c`,
            // and Configure then passes no shift.
            for (const double gamma : {0.0, 0.45, 1.0, 2.2}) {
                c.width = Draw({7, 64, 131, 517});
                c.gamma = gamma;
                ASSERT_NO_FATAL_FAILURE(Check(c));
            }
        }
    }
}

class LargeFrameExactness : public Exactness {};

/// Some kernels serve only frames too large for the nearest caches.
TEST_P(LargeFrameExactness, PastTheNearestCaches) {
    const SNamedType outputs[] = {{Mono16, "Mono16"},
                                  {RGB8, "RGB8"},
                                  {BGR8, "BGR8"},
                                  {RGB8_Planar, "RGB8_Planar"},
                                  {RGB16_Planar, "RGB16_Planar"}};
    for (const SNamedType& output : outputs) {
        for (const bool msbAligned : {false, true}) {
            // Calls CheckHeight because Check would replace the height by a small one. The frame
            // has 1031 * 4200 pixels, about 4.3 million, or twice as many bytes for BayerBG16.
            ASSERT_NO_FATAL_FAILURE(CheckHeight(
                {.input = GetParam(), .output = output, .width = 1031, .height = 4200, .msbAligned = msbAligned}));
        }
    }
}

// GoogleTest takes only letters, digits and underscores in such names, and they must be unique
// within a suite.
std::string NameOf(const testing::TestParamInfo<SNamedType>& info) {
    return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(From, Exactness, testing::ValuesIn(kConverterInputs), NameOf);
// Takes the first eleven entries of kConverterInputs, so inserting or reordering types there
// changes what this suite covers.
INSTANTIATE_TEST_SUITE_P(From, MonoExactness, testing::ValuesIn(kConverterInputs, kConverterInputs + 11), NameOf);
INSTANTIATE_TEST_SUITE_P(From, LargeFrameExactness,
                         testing::Values(SNamedType{BayerGR8, "BayerGR8"}, SNamedType{BayerRG10, "BayerRG10"},
                                         SNamedType{BayerGB12p, "BayerGB12p"}, SNamedType{BayerBG16, "BayerBG16"}),
                         NameOf);

// One frame of 256 x 256 holds each pair of two 8-bit values once. The third value is fixed per
// frame, so 256 frames go through all 16777216 colours.
constexpr std::size_t kPixels = 256 * 256;

void ExpectOnEveryTarget(CImageFormatConverter& converter, EPixelType from, const Bytes& source, EPixelType to,
                         const Bytes& expected) {
    converter.OutputPixelFormat = to;
    OnEveryTarget([&](const char* target) {
        Bytes result(expected.size());
        converter.Convert(result.data(), result.size(), source.data(), source.size(), from, 256, 256, 0,
                          ImageOrientation_TopDown);
        ASSERT_TRUE(result == expected) << target;
    });
}

TEST(AllColours, RgbToYCbCr) {
    CImageFormatConverter converter;
    Bytes rgb(3 * kPixels), expected(3 * kPixels);
    for (int red = 0; red < 256; ++red) {
        for (int i = 0; i < static_cast<int>(kPixels); ++i) {
            // Green is the row and blue the column: i = 515 gives green 2 and blue 3.
            const Triplet colour{red, i / 256, i % 256};
            const Triplet ycc = ModelRgbToYCbCr(colour);
            for (std::size_t plane = 0; plane < 3; ++plane) {
                rgb[plane * kPixels + i] = static_cast<std::uint8_t>(colour[plane]);
                expected[plane * kPixels + i] = static_cast<std::uint8_t>(ycc[plane]);
            }
        }
        ASSERT_NO_FATAL_FAILURE(ExpectOnEveryTarget(converter, RGB8_Planar, rgb, YCbCr444_8_Planar, expected)) << red;
    }
}

TEST(AllColours, YuvToRgb) {
    CImageFormatConverter converter;
    Bytes uyvy(2 * kPixels), rgb8(3 * kPixels), rgb16(6 * kPixels);
    for (int cb = 0; cb < 256; ++cb) {
        for (int i = 0; i < static_cast<int>(kPixels); ++i) {
            // In UYVY two neighbouring pixels share Cb and Cr, so both must be constant across a
            // pair. Cb is fixed for the frame and Cr is the row, while luma is the column: pixel
            // 515 carries Cr 2 and luma 3.
            uyvy[2 * i] = static_cast<std::uint8_t>(i % 2 == 0 ? cb : i / 256);
            uyvy[2 * i + 1] = static_cast<std::uint8_t>(i);
            const Triplet rgb = ModelYCbCrToRgb({i % 256, cb, i / 256});
            for (std::size_t plane = 0; plane < 3; ++plane) {
                const std::size_t at = plane * kPixels + i;
                rgb16[2 * at] = static_cast<std::uint8_t>(rgb[plane]);
                // The model gives 16-bit values. The 8-bit output is expected to be their high
                // byte, cut off and not rounded again: 0xE18B becomes 0xE1.
                rgb16[2 * at + 1] = rgb8[at] = static_cast<std::uint8_t>(rgb[plane] >> 8);
            }
        }
        ASSERT_NO_FATAL_FAILURE(ExpectOnEveryTarget(converter, YUV422_8_UYVY, uyvy, RGB8_Planar, rgb8)) << cb;
        ASSERT_NO_FATAL_FAILURE(ExpectOnEveryTarget(converter, YUV422_8_UYVY, uyvy, RGB16_Planar, rgb16)) << cb;
    }
}

}  // namespace
}  // namespace Kavrel::Test
