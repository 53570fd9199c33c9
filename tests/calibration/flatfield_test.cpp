/*
 * Fits images whose brightness is known in advance and checks what the flatfield functions make of
 * them: the coefficients, the gains of columns and rows, and the packed transfer block. Several
 * images are drawn from a logarithm of brightness given as a function of position, so that the
 * right gains follow from that same function. Other tests hold refusals to leaving sizes and
 * blocks as they were, and compare the log lines of the tool with what it returned.
 */
#include <kavrel/flatfield.h>
#include <kavrel/kavrelimage.h>

#include <gmock/gmock.h>

#include <cmath>

#include "support/buffers.h"
#include "support/logcapture.h"

namespace Kavrel::Test {
namespace {

using namespace flatfield;
using Values = std::vector<double>;

// Draws a Mono16 image in which each pixel is e to the power of logBrightness(x, y). The cast cuts
// off the fraction, so the added 0.5 rounds. The logarithm must stay below about 11.09: e^11 is
// 59874, and a sample ends at 65535.
template <class LogBrightness>
CKavrelImage Render(std::uint32_t width, std::uint32_t height, LogBrightness logBrightness) {
    CKavrelImage image = CKavrelImage::Create(Mono16, width, height);
    auto* sample = static_cast<std::uint16_t*>(image.GetBuffer());
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            *sample++ = static_cast<std::uint16_t>(std::exp(logBrightness(x, y)) + 0.5);
        }
    }
    return image;
}

CKavrelImage SmallFalloff() {
    return Render(4, 3, [](double x, double y) { return 10 - 0.1 * (x - 1) * (x - 1) - 0.2 * (y - 1) * (y - 1); });
}

// The vertex lies at (2900, 1700), where the gain is 1. In column 0 of the last row the falloff is
// 0.505 + 0.341, which asks for a gain of about 2.33.
TEST(Flatfield, FindsAKnownFalloffInTwentyMegapixels) {
    const auto falloff = [](double x, double y) {
        return 6e-8 * (x - 2900) * (x - 2900) + 9e-8 * (y - 1700) * (y - 1700);
    };
    Values x, y;
    double error = 0;
    ASSERT_TRUE(CalculateFlatfieldVectors(Render(5472, 3648, [&](double i, double j) { return 11 - falloff(i, j); }), x,
                                          y, error));
    ASSERT_EQ(x.size(), 5472U);
    ASSERT_EQ(y.size(), 3648U);
    // Only the product of a column gain and a row gain is compared, so the test leaves open how
    // the two share a common factor.
    for (const int i : {0, 1, 1000, 2900, 5471}) {
        for (const int j : {0, 1, 1700, 3647}) {
            EXPECT_NEAR(x[i] * y[j] / std::exp(falloff(i, j)), 1, 1e-4) << i << ", " << j;
        }
    }
}

// The expected figures come from the dense N x 5 formulation, solved in exact fractions.
TEST(Flatfield, GivesTheCoefficientsAndTheErrorFigureOfTheDenseFit) {
    // Each line has four pixels and one byte of padding, the 9s, which would distort the fit if
    // they were taken for brightness. The first pixel is 0, which has no logarithm, so the figures
    // also pin down how black is treated.
    const Bytes lines = {0, 90, 100, 70, 9, 120, 200, 210, 130, 9, 80, 140, 150, 60, 9};
    CKavrelImage image;
    image.CopyImage(lines.data(), lines.size(), Mono8, 4, 3, 1, ImageOrientation_BottomUp);
    Values c;
    double error = 0;
    ASSERT_TRUE(CalculateFlatfieldCoefficients(image, c, error));
    EXPECT_THAT(c, testing::Pointwise(testing::DoubleNear(1e-9),
                                      Values{845.69566091, 0.17609282679, 9.0674814124, 0.057702565014, 3.3887630507}));
    EXPECT_NEAR(error, 0.073773024765, 1e-9);
}

TEST(Flatfield, TakesGreenOrLumaOfAColourImage) {
    constexpr std::size_t kWidth = 8, kHeight = 5, kPadding = 3;
    const Bytes brightness = RandomBytes(kWidth * kHeight);
    const auto fit = [&](EPixelType type, std::size_t bytesOfFourPixels, std::array<std::size_t, 4> places) {
        const std::size_t stride = kWidth / 4 * bytesOfFourPixels + kPadding;
        Bytes bytes = RandomBytes(2 * stride * kHeight, 2);
        for (std::size_t i = 0; i < brightness.size(); ++i) {
            const std::size_t at = i / kWidth * stride + i % kWidth / 4 * bytesOfFourPixels + places[i % 4];
            bytes[at] = brightness[i];
            if (type == BGR12) {
                bytes[at + 1] = 0;
            }
        }
        CKavrelImage image;
        image.CopyImage(bytes.data(), bytes.size(), type, kWidth, kHeight, kPadding);
        Values coefficients;
        double error = 0;
        EXPECT_TRUE(CalculateFlatfieldCoefficients(image, coefficients, error));
        return coefficients;
    };
    const Values expected = fit(Mono8, 4, {0, 1, 2, 3});
    EXPECT_EQ(fit(BayerRG8, 4, {0, 1, 2, 3}), expected);
    EXPECT_EQ(fit(RGB8, 12, {1, 4, 7, 10}), expected);
    EXPECT_EQ(fit(BGRa8, 16, {1, 5, 9, 13}), expected);
    EXPECT_EQ(fit(BGR12, 24, {2, 8, 14, 20}), expected);
    EXPECT_EQ(fit(YUV8_UYV, 12, {1, 4, 7, 10}), expected);
    EXPECT_EQ(fit(YUV422_8_UYVY, 8, {1, 3, 5, 7}), expected);
    EXPECT_EQ(fit(YUV422_8, 8, {0, 2, 4, 6}), expected);
    EXPECT_EQ(fit(YUV411_8_UYYVYY, 6, {1, 2, 4, 5}), expected);
    EXPECT_EQ(fit(YCbCr420_8_YY_CbCr_Semiplanar, 4, {0, 1, 2, 3}), expected);
}

TEST(Flatfield, RefusesImagesThatItCannotRead) {
    // YUV411_8_UYYVYY is read above at a width of 8. Here the width is 5, which is no whole number
    // of four-pixel groups.
    for (const EPixelType type : {PixelType_Undefined, BayerRG12p, RGB8_Planar, YCbCr420_8_Planar, YUV411_8_UYYVYY,
                                  static_cast<EPixelType>(0x01200111), static_cast<EPixelType>(0x010C0111)}) {
        const CKavrelImage image = CKavrelImage::Create(type, 5, 4);
        Values coefficients;
        double error = 0;
        unsigned size = 7;
        EXPECT_FALSE(CalculateFlatfieldCoefficients(image, coefficients, error)) << type;
        EXPECT_FALSE(CalculateFlatfieldTransferBlock(image, nullptr, size, true, error)) << type;
        EXPECT_EQ(size, 7U);
    }
}

TEST(Flatfield, GivesNoGainsForAFitWithoutAUsableVertex) {
    const auto dome = [](double x, double y) { return 9 - 0.01 * x * x - 0.01 * y * y; };
    // The vertex of such a slope lies so far away that the gains overflow, or underflow.
    const auto slope = [](double curvature) {
        // With a curvature of -1e-7 the vertex is at x = 0.02 / 2e-7 = 100000, where the logarithm
        // is 1000 higher, and e^1000 exceeds a double. The opposite sign puts a minimum at
        // -100000, and e^-1000 becomes 0.
        return Render(100, 9, [=](double x, double y) { return 9 + 0.02 * x + curvature * x * x - 0.01 * y * y; });
    };
    const CKavrelImage images[] = {Render(0, 0, dome),
                                   Render(9, 0, dome),
                                   Render(2, 9, dome),
                                   Render(9, 1, dome),
                                   Render(9, 9, [](double, double) { return 0.0; }),
                                   slope(-1e-7),
                                   slope(1e-7)};
    for (const CKavrelImage& image : images) {
        SCOPED_TRACE(&image - images);
        Values x, y;
        double error = 0;
        EXPECT_FALSE(CalculateFlatfieldVectors(image, x, y, error));
        // Even after a failure x has one entry per column, each of them 0.
        EXPECT_EQ(x, Values(image.GetWidth()));
    }
}

TEST(TransferBlock, HoldsTheGainsInFixedPoint) {
    const CKavrelImage image = SmallFalloff();
    Values gains, y;
    double error = 0;
    ASSERT_TRUE(CalculateFlatfieldVectors(image, gains, y, error));
    gains.insert(gains.end(), y.begin(), y.end());

    for (const bool withHeader : {true, false}) {
        std::vector<std::uint32_t> expected;
        if (withHeader) {
            expected = {1, 0, 4, 3};
        }
        for (const double gain : gains) {
            // A gain takes two words, its whole part and its fraction scaled by 2^32 - 1: 1.5
            // becomes 1 and 2147483647.
            expected.push_back(static_cast<std::uint32_t>(gain));
            expected.push_back(static_cast<std::uint32_t>(std::fmod(gain, 1.0) * 4294967295.0));
        }
        unsigned size = 0;
        // The null buffer only asks for the size: seven gains of 8 bytes make 56, and the header
        // adds 16.
        ASSERT_TRUE(CalculateFlatfieldTransferBlock(image, nullptr, size, withHeader, error));
        std::vector<std::uint32_t> block(size / 4);
        EXPECT_TRUE(CalculateFlatfieldTransferBlock(image, reinterpret_cast<unsigned char*>(block.data()), size,
                                                    withHeader, error));
        EXPECT_EQ(block, expected);
    }
}

TEST(TransferBlock, IsLeftUntouchedIfItCannotHoldTheGainsAndTheToolLogsThat) {
    CLogCapture log;
    CKavrelImage good = SmallFalloff();
    // Gains of e^25: finite, but beyond 32 bits.
    CKavrelImage steep = Render(20, 5, [](double x, double y) { return 8 + x * (1000 - x) / 10000 - y * y / 100; });
    Values x, y;
    double error = 0;
    // The fit itself succeeds, so the refusal below is due to the block, whose whole parts have 32
    // bits.
    ASSERT_TRUE(CalculateFlatfieldVectors(steep, x, y, error));

    Bytes block(1000, 0xCD);
    unsigned size = 1000;
    EXPECT_FALSE(internal::ComputeVignettingCorrectionParameter(steep, block.data(), size, error));
    // Asks for the size and is logged as a success. The next call then offers one byte less than
    // that, and being made past the tool it adds no log line.
    EXPECT_TRUE(internal::ComputeVignettingCorrectionParameter(good, nullptr, size, error));
    EXPECT_FALSE(CalculateFlatfieldTransferBlock(good, block.data(), --size, true, error));
    EXPECT_EQ(block, Bytes(1000, 0xCD));
    EXPECT_THAT(log.Take(),
                testing::ElementsAre(
                    "kavrel.utility.VignettingCorrectionTool error: Computing vignetting correction parameters failed, "
                    "check image!",
                    "kavrel.utility.VignettingCorrectionTool info: Computed vignetting correction parameters."));
}

}  // namespace
}  // namespace Kavrel::Test
