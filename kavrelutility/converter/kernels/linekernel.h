// Line kernels: plain functions that convert one line. A kernel joins a source, which says how a vector of pixels is
// loaded, to a sink, which says how it is stored. The Select functions return the one for this processor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Kavrel::ConverterImpl {

/// The unit in which memory moves between the caches, and which streaming stores write whole.
constexpr std::size_t kCacheLine = 64;

using SourceLines = std::array<const std::uint8_t*, 3>;
using SinkLines = std::array<std::uint8_t*, 3>;

/// What a line of YCbCr with one chroma sample for each pair of pixels stores in its second and third lines.
enum class EChromaPairs : std::uint8_t {
    /// The mean of each pair.
    Means,
    /// The sum of each pair, a word each, for the line below.
    Sums,
    /// The mean of each pair and the pair above it, whose sum SLineJob::chromaAbove holds.
    MeansWithAbove,
};

/// Lines may start at any address. A kernel touches no byte outside the pixels that it is given.
struct SLineJob {
    /// One line, or one of each plane. For Bayer: the line with the red samples, then the line with the blue ones.
    SourceLines in{};
    SinkLines out{};
    std::size_t width = 0;
    /// Every change of depth is this shift, in 16 bits. A sink of bytes then takes the high byte of each word.
    int leftShift = 0;
    /// Bayer only: whether red lies in the even (0) or the odd (1) columns.
    unsigned redColumn = 0;
    /// Bayer only: from a pixel's column to the other one of its cell. The lines are that much longer than `width`.
    unsigned columnStep = 0;

    // Subsampled chroma only.
    /// One more pixel follows the line, like its last one.
    bool repeatLastPixel = false;
    EChromaPairs chromaPairs = EChromaPairs::Means;
    /// The sums of Cb and of Cr that the line above stored.
    std::array<const std::uint8_t*, 2> chromaAbove{};
};

using LineKernel = void(const SLineJob& job);

/// YCbCr stores three lines of full width. YCbCrPairs stores chroma for each pair of pixels, as SLineJob::chromaPairs
/// says: a last pixel without a partner, or one that is repeated, pairs with itself.
enum class ESink { Mono8, Mono16, Rgb8, Bgr8, Bgra8, Rgb16, Planes8, Planes16, YCbCr, YCbCrPairs };

enum class ERgbSource { Rgb8, Bgr8, Rgba8, Bgra8, Rgb16, Bgr16, Planes8, Planes16 };
enum class EYuvSource { Uyvy, Yuyv, SemiPlanar };

LineKernel* SelectGreyKernel(unsigned sampleBytes, ESink sink);
/// `largeFrame`: the frame is too large for the nearest caches.
LineKernel* SelectBayerKernel(unsigned sampleBytes, ESink sink, bool largeFrame);
LineKernel* SelectRgbKernel(ERgbSource source, ESink sink);
/// The width must be even.
LineKernel* SelectYuvKernel(EYuvSource source, ESink sink);

}  // namespace Kavrel::ConverterImpl
