// Large outputs that share the memory bus are staged line by line and streamed to memory. That path must write the
// same bytes as the ordinary one.

#include <kavrel/imageformatconverter.h>
#include <kavrel/kavrelimage.h>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <thread>
#include <vector>

#include "converter/planewriters.h"
#include "support/buffers.h"
#include "support/pixeltypes.h"

namespace Kavrel::Test {
namespace {

/// Outputs of more than `bytes` are large while it lives.
class CThreshold {
public:
    explicit CThreshold(std::size_t bytes) : m_previous(std::exchange(ConverterImpl::StreamingThreshold(), bytes)) {}
    ~CThreshold() { ConverterImpl::StreamingThreshold() = m_previous; }
    CThreshold(const CThreshold&) = delete;
    CThreshold& operator=(const CThreshold&) = delete;

private:
    std::size_t m_previous;
};

/// Outputs of the largest size in flight while it lives, by default as many as the first one that streams needs.
class COthers {
public:
    explicit COthers(std::size_t count = ConverterImpl::kLargeOutputsThatStream - 1) {
        for (std::size_t i = 0; i < count; ++i) {
            m_outputs.emplace_back(SIZE_MAX);
        }
    }

private:
    std::deque<ConverterImpl::CLargeOutput> m_outputs;
};

/// Converts into a buffer that ends at an unreadable page.
Bytes Convert(CImageFormatConverter& converter, const SNamedType& input, std::uint32_t width, const Bytes& source,
              bool streamed, std::size_t missingPadding) {
    constexpr std::uint32_t kHeight = 3;
    // Streamed, it is large, and so are the others in flight.
    const CThreshold threshold(streamed ? 0 : SIZE_MAX);
    const COthers others;
    const CGuardedBuffer destination(
        Bytes(converter.GetBufferSizeForConversion(input.type, width, kHeight) - missingPadding));
    converter.Convert(destination.data(), destination.size(), source.data(), source.size(), input.type, width, kHeight,
                      0, ImageOrientation_TopDown);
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
                    EXPECT_EQ(Convert(converter, input, width, source, true, missing),
                              Convert(converter, input, width, source, false, missing))
                        << input.name << " to " << output.name << ", " << width << " wide, padding " << padding;
                }
            }
        }
    }
}

TEST(Streaming, StreamsOnlyAmongEnoughLargeOutputs) {
    const CThreshold threshold(100);
    EXPECT_FALSE(ConverterImpl::CLargeOutput(101).Streams()) << "alone";
    {
        const COthers oneShort(ConverterImpl::kLargeOutputsThatStream - 2);
        EXPECT_FALSE(ConverterImpl::CLargeOutput(101).Streams()) << "one short";
    }
    const COthers others;
    EXPECT_TRUE(ConverterImpl::CLargeOutput(101).Streams());
    EXPECT_FALSE(ConverterImpl::CLargeOutput(100).Streams()) << "small";
}

TEST(Streaming, ConvertersSideBySideWriteTheSameBytes) {
    const CThreshold threshold(0);
    const Bytes bytes = RandomBytes(2 * 150 * 8);
    CKavrelImage source;
    source.CopyImage(bytes.data(), bytes.size(), YUV422_8_UYVY, 150, 8, 0);
    CImageFormatConverter converter;
    converter.OutputPixelFormat = BGRa8;
    // Alone, it is not streamed.
    CKavrelImage expected;
    converter.Convert(expected, source);
    std::optional<COthers> others(std::in_place);
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            CImageFormatConverter own;
            own.OutputPixelFormat = BGRa8;
            CKavrelImage result;
            for (int round = 0; round < 2000; ++round) {
                own.Convert(result, source);
                ASSERT_EQ(BytesOf(result), BytesOf(expected)) << "round " << round;
            }
        });
    }
    threads.clear();
    others.reset();
    EXPECT_FALSE(ConverterImpl::CLargeOutput(1).Streams()) << "the conversions have ended";
}

}  // namespace
}  // namespace Kavrel::Test
