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

}  // namespace Kavrel::ConverterImpl
