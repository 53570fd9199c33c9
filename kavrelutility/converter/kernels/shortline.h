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

/// The same for a line of YCbCr whose chroma has a sample for each pair of pixels. The copy follows a step of zeros, so
/// that the longer line ends as this one does, and its pairs still start at even pixels.
void ConvertShortLineOfPairs(LineKernel* kernel, const SLineJob& job, SLineShape source, std::size_t step);

}  // namespace Kavrel::ConverterImpl
