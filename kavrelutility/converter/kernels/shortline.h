#pragma once

#include "converter/kernels/linekernel.h"

namespace Kavrel::ConverterImpl {

/// The pixels of a step on the processor with the widest vectors.
constexpr std::size_t kMaxStep = 64;

/// How many lines a source reads or a sink writes, and how many bytes a pixel takes in each.
struct SLineShape {
    std::size_t lines;
    std::size_t pixelBytes;
};

/// Converts a line that is shorter than a step, by running the kernel on a longer copy.
void ConvertShortLine(LineKernel* kernel, const SLineJob& job, SLineShape source, SLineShape sink, std::size_t step);

}  // namespace Kavrel::ConverterImpl
