// Large outputs are staged line by line and streamed to memory. That path must write the same bytes as the ordinary
// one.

#include <kavrel/imageformatconverter.h>

#include <gtest/gtest.h>

#include "converter/planewriters.h"
#include "support/buffers.h"
#include "support/pixeltypes.h"

namespace Kavrel::Test {
namespace {

/// Converts with the given threshold, into a buffer that ends at an unreadable page.
Bytes Convert(CImageFormatConverter& converter, const SNamedType& input, std::uint32_t width, const Bytes& source,
              std::size_t threshold, std::size_t missingPadding) {
    constexpr std::uint32_t kHeight = 3;
    const std::size_t previous = std::exchange(ConverterImpl::StreamingThreshold(), threshold);
    const CGuardedBuffer destination(
        Bytes(converter.GetBufferSizeForConversion(input.type, width, kHeight) - missingPadding));
    converter.Convert(destination.data(), destination.size(), source.data(), source.size(), input.type, width, kHeight,
                      0, ImageOrientation_TopDown);
    ConverterImpl::StreamingThreshold() = previous;
    return destination.Content();
}

TEST(Streaming, WritesWhatTheOrdinaryPathWrites) {
    CImageFormatConverter converter;
    converter.InconvertibleEdgeHandling = InconvertibleEdgeHandling_Extend;
    // Lines that start and end anywhere in a cache line, one shorter than a cache line, and a last line without
    // padding.
    for (const SNamedType& input : kConverterInputs) {
        const Bytes source = RandomBytes(6 * 3 * 150);
        for (const SNamedType& output : kConverterOutputs) {
            converter.OutputPixelFormat = output.type;
            for (const std::uint32_t width : {5U, 77U, 150U}) {
                for (const std::size_t padding : {0U, 9U}) {
                    converter.OutputPaddingX = static_cast<std::int64_t>(padding);
                    converter.OutputOrientation =
                        padding == 0 ? OutputOrientation_Unchanged : OutputOrientation_BottomUp;
                    // Subsampled chroma has lines of less padding.
                    const std::size_t missing = output.Has("42") ? 0 : padding;
                    EXPECT_EQ(Convert(converter, input, width, source, 0, missing),
                              Convert(converter, input, width, source, SIZE_MAX, missing))
                        << input.name << " to " << output.name << ", " << width << " wide, padding " << padding;
                }
            }
        }
    }
}

}  // namespace
}  // namespace Kavrel::Test
