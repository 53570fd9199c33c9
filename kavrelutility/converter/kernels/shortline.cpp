/*
 * Runs a kernel on a padded stack copy of a line shorter than one step, then copies back only the
 * bytes that belong to the caller's pixels. Plain lines sit at the front of the copy, with zeros
 * behind; lines with paired chroma sit at its end, behind a step of zeros. Both need a width below
 * `step`, and a `step` of at most kMaxStep.
 */
#include "converter/kernels/shortline.h"

#include <cstring>

namespace Kavrel::ConverterImpl {

void ConvertShortLine(LineKernel* kernel, const SLineJob& job, SLineShape source, SLineShape sink, std::size_t step) {
    // All the lines of a step together: pixels take at most six bytes, and a Bayer line has one more.
    constexpr std::size_t kRoom = 6 * kMaxStep;
    alignas(kMaxStep) std::uint8_t in[kRoom] = {};
    alignas(kMaxStep) std::uint8_t out[kRoom];

    SLineJob longer = job;
    longer.width = step;
    for (std::size_t i = 0; i < source.lines; ++i) {
        std::uint8_t* line = in + i * (step + job.columnStep) * source.pixelBytes;
        // The extra `columnStep` pixels are copied too, since a Bayer kernel reads that far past
        // the width.
        std::memcpy(line, job.in[i], (job.width + job.columnStep) * source.pixelBytes);
        longer.in[i] = line;
    }
    for (std::size_t i = 0; i < sink.lines; ++i) {
        longer.out[i] = out + i * step * sink.pixelBytes;
    }
    kernel(longer);
    for (std::size_t i = 0; i < sink.lines; ++i) {
        std::memcpy(job.out[i], longer.out[i], job.width * sink.pixelBytes);
    }
}

void ConvertShortLineOfPairs(LineKernel* kernel, const SLineJob& job, SLineShape source, std::size_t step) {
    // Twice the room, as the copy is up to one pixel short of two steps.
    constexpr std::size_t kRoom = 2 * 6 * kMaxStep;
    alignas(kMaxStep) std::uint8_t in[kRoom] = {};
    // Luma, and two lines of chroma: a byte for each pair, or a word for their sum.
    alignas(kMaxStep) std::uint8_t out[3][2 * kMaxStep];
    alignas(kMaxStep) std::uint8_t above[2][2 * kMaxStep] = {};

    SLineJob longer = job;
    longer.width = step + job.width;
    const std::size_t lineBytes = (longer.width + job.columnStep) * source.pixelBytes;
    for (std::size_t i = 0; i < source.lines; ++i) {
        std::uint8_t* line = in + i * lineBytes;
        std::memcpy(line + step * source.pixelBytes, job.in[i], (job.width + job.columnStep) * source.pixelBytes);
        longer.in[i] = line;
    }
    // Rounds up, so a lone pixel counts as a pair: width 5 gives 3 pairs, and width 6 with a
    // repeated pixel gives 4.
    const std::size_t pairs = (job.width + (job.repeatLastPixel ? 1 : 0) + 1) / 2;
    const std::size_t pairBytes = job.chromaPairs == EChromaPairs::Sums ? 2 : 1;
    for (std::size_t i = 0; i < 3; ++i) {
        longer.out[i] = out[i];
    }
    if (job.chromaPairs == EChromaPairs::MeansWithAbove) {
        for (std::size_t i = 0; i < 2; ++i) {
            // The zeros in front make step / 2 pairs, whose sums of two bytes each fill `step`
            // bytes.
            std::memcpy(above[i] + step, job.chromaAbove[i], 2 * pairs);
            longer.chromaAbove[i] = above[i];
        }
    }
    kernel(longer);
    std::memcpy(job.out[0], out[0] + step, job.width);
    for (std::size_t i = 1; i < 3; ++i) {
        // Skips the chroma of the zeros: for a step of 16, that is 8 bytes of means or 16 of sums.
        std::memcpy(job.out[i], out[i] + step / 2 * pairBytes, pairs * pairBytes);
    }
}

}  // namespace Kavrel::ConverterImpl
