// Line kernels: plain functions that convert one line. A kernel joins a source, which says how a vector of pixels is
// loaded, to a sink, which says how it is stored. The Select functions return the one for this processor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Kavrel::ConverterImpl {

using SourceLines = std::array<const std::uint8_t*, 3>;
using SinkLines = std::array<std::uint8_t*, 3>;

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
};

using LineKernel = void(const SLineJob& job);

enum class ESink { Mono8, Mono16, Rgb8, Bgr8, Bgra8, Rgb16, Planes8, Planes16, YCbCr };

enum class ERgbSource { Rgb8, Bgr8, Rgba8, Bgra8, Rgb16, Bgr16, Planes8, Planes16 };
enum class EYuvSource { Uyvy, Yuyv, SemiPlanar };

LineKernel* SelectGreyKernel(unsigned sampleBytes, ESink sink);
LineKernel* SelectBayerKernel(unsigned sampleBytes, ESink sink);
LineKernel* SelectRgbKernel(ERgbSource source, ESink sink);
/// The width must be even.
LineKernel* SelectYuvKernel(EYuvSource source, ESink sink);

/// Each byte of the result is the rounded mean of 2 x 2 bytes of two lines, or of 2 bytes of one.
LineKernel* SelectChromaAverageKernel(unsigned lines);

}  // namespace Kavrel::ConverterImpl
