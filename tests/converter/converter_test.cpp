/*
 * Drives CImageFormatConverter with small images written out by hand and compares the bytes that
 * come out, or the exception that is raised. The fixture keeps one converter and one destination
 * image for the length of a test, so a parameter set by one step stays in force for the following
 * ones and the steps depend on their order. Refusals are told apart by the source name and line
 * number in the exception, and the destination is then compared with its earlier content. Further
 * tests cover the gamma table, bit offsets beyond 32 bits and converters on several threads.
 */
#include <kavrel/genapi/pointer.h>
#include <kavrel/imageformatconverter.h>
#include <kavrel/kavrelimage.h>

#include <sys/mman.h>

#include <thread>

#include "support/buffers.h"
#include "support/errors.h"
#include "support/pixeltypes.h"

namespace Kavrel::Test {
namespace {

CKavrelImage MakeImage(EPixelType type, std::uint32_t width, std::uint32_t height, const Bytes& bytes,
                       EImageOrientation orientation = ImageOrientation_TopDown) {
    CKavrelImage image;
    image.CopyImage(bytes.data(), bytes.size(), type, width, height, 0, orientation);
    return image;
}

class Converter : public testing::Test {
protected:
    // Leaves its output in `result`, so a later call in the same test converts into an image that
    // already has a format and a buffer.
    Bytes Convert(const IImage& source, EPixelType output) {
        converter.OutputPixelFormat = output;
        converter.Convert(result, source);
        return BytesOf(result);
    }

    GenApi::CIntegerPtr Node(const char* name) { return converter.GetNodeMap().GetNode(name); }

    CImageFormatConverter converter;
    CKavrelImage result;
};

// Worked out by hand, so that the model and the kernels cannot agree on a mistake.
TEST_F(Converter, GivesKnownValues) {
    converter.InconvertibleEdgeHandling = InconvertibleEdgeHandling_Extend;
    // The cell is green 10, red 20, blue 30, green 40. The greens average to 25, so luma is 0.299
    // * 20 + 0.587 * 25 + 0.114 * 30, or 24, for each pixel, with Cb 131 and Cr 125.
    const CKavrelImage cell = MakeImage(BayerGR8, 2, 2, {10, 20, 30, 40});
    EXPECT_EQ(Convert(cell, YCbCr420_8_Planar), (Bytes{24, 24, 24, 24, 131, 125}));
    // A single column has no red. Extend repeats the column, so 10 also stands in for red and 30
    // for the second green, which gives red 10, green (10 + 30) / 2 = 20 and blue 30.
    EXPECT_EQ(Convert(MakeImage(BayerGR8, 1, 2, {10, 30}), BGRa8), (Bytes{30, 20, 10, 255, 30, 20, 10, 255}));
    EXPECT_EQ(Convert(MakeImage(RGB8, 2, 1, {255, 0, 0, 0, 255, 0}), YCbCr444_8_Planar),
              (Bytes{76, 150, 84, 43, 255, 21}));
    // The second byte holds the low four bits of red, 1, and of green, C. The samples are thus
    // 0xAB1, 0x23C and 0x456, written with the low byte first.
    EXPECT_EQ(Convert(MakeImage(RGB12V1Packed, 1, 1, {0xAB, 0xC1, 0x23, 0x45, 0x06}), RGB16),
              (Bytes{0xB1, 0x0A, 0x3C, 0x02, 0x56, 0x04}));
    // The 16-bit result keeps the fraction and half a step: blue of the first pixel is 1.772 * 127
    // * 256 + 128 = 0xE18B. Its green would be negative and becomes 0, while blue of the second
    // pixel stops at 0xFFFF.
    EXPECT_EQ(Convert(MakeImage(YUV422_8, 2, 1, {0, 255, 255, 128}), RGB16),
              (Bytes{0x80, 0, 0, 0, 0x8B, 0xE1, 0x80, 0xFF, 0xCB, 0xD3, 0xFF, 0xFF}));

    converter.OutputBitAlignment = OutputBitAlignment_MsbAligned;
    EXPECT_EQ(Convert(MakeImage(Mono10Packed, 2, 1, {0xFF, 0x33, 0x80}), Mono16), (Bytes{0xC0, 0xFF, 0xC0, 0x80}));
    converter.AdditionalLeftShift = 2;
    // 63 shifted by 2 is 252, or 0xFC00 when aligned to the top. 64 would become 256, which no
    // longer fits, and saturates instead of wrapping to 0.
    EXPECT_EQ(Convert(MakeImage(Mono8, 2, 1, {63, 64}), Mono16), (Bytes{0, 0xFC, 0xFF, 0xFF}));
    converter.MonoConversionMethod = MonoConversionMethod_Gamma;
    converter.Gamma = 2.0;
    // 255 * (16 / 255)^2 is 1 and 255 * (128 / 255)^2 is 64. The shift of 2 is still set but has
    // no effect under Gamma.
    EXPECT_EQ(Convert(MakeImage(Mono8, 3, 1, {16, 128, 255}), Mono8), (Bytes{1, 64, 255}));
    converter.Gamma = -1.0;
    // At an exponent of -1 a brightness of 1 would give 65025 and is limited to 255, whereas 0
    // stays 0 although its power is infinite.
    EXPECT_EQ(Convert(MakeImage(Mono8, 2, 1, {0, 1}), Mono8), (Bytes{0, 255}));
}

TEST_F(Converter, KnowsItsTypes) {
    for (const SNamedType& named : kConverterInputs) {
        EXPECT_TRUE(CImageFormatConverter::IsSupportedInputFormat(named.type)) << named.name;
    }
    for (const SNamedType& named : kUnconvertedTypes) {
        EXPECT_FALSE(CImageFormatConverter::IsSupportedInputFormat(named.type)) << named.name;
        EXPECT_FALSE(CImageFormatConverter::IsSupportedOutputFormat(named.type)) << named.name;
    }
    EXPECT_FALSE(CImageFormatConverter::IsSupportedInputFormat(YCbCr420_8_Planar));
    EXPECT_THAT(
        [&] { converter.OutputPixelFormat = RGBa8; },
        Raises<RuntimeException>("imageformatconverterimpl", 400,
                                 "The set output format (35651606) is not a supported by the image format converter."));
    EXPECT_EQ(converter.OutputPixelFormat.GetValue(), Mono8);
}

TEST_F(Converter, ShapesTheDestinationByItsParameters) {
    const CKavrelImage source = MakeImage(BayerRG8, 3, 3, {1, 1, 1, 1, 1, 1, 9, 9, 9}, ImageOrientation_BottomUp);
    // In memory, the second line gets 5, between its own 1s and the 9s of the line after it. The
    // last line and column have no partner for a cell and are set to 0.
    EXPECT_EQ(Convert(source, Mono8), (Bytes{1, 1, 0, 5, 5, 0, 0, 0, 0}));
    EXPECT_EQ(result.GetOrientation(), ImageOrientation_BottomUp);

    converter.OutputOrientation = OutputOrientation_TopDown;
    converter.OutputPaddingX = 1;
    // A value without an entry counts as Clip.
    Node("InconvertibleEdgeHandlingVal")->SetValue(7);
    const void* memory = result.GetBuffer();
    // Clip drops the odd column and line, the line order is reversed, and each line ends in one
    // zero byte of padding. These 6 bytes go into the memory that held 9.
    EXPECT_EQ(Convert(source, Mono8), (Bytes{5, 5, 0, 1, 1, 0}));
    EXPECT_EQ(result.GetOrientation(), ImageOrientation_TopDown);
    EXPECT_EQ(result.GetWidth(), 2U);
    EXPECT_EQ(result.GetBuffer(), memory);
    EXPECT_EQ(Node("OutputOrientationVal")->GetValue(), 2);
}

TEST_F(Converter, RefusesBadImagesBeforeItTouchesTheDestination) {
    const auto refusal = [](unsigned line) { return Raises<InvalidArgumentException>("imageformatconverter", line); };
    const auto unsupported = [](unsigned line) {
        return Raises<InvalidArgumentException>("imageformatconverterselect", line,
                                                "Input pixel format not supported by converter!");
    };
    result = MakeImage(Mono8, 2, 2, {1, 2, 3, 4});
    // Converts two pixels out of the destination's own buffer. This is refused even at offset 2,
    // where the two bytes to be written would not touch the source.
    const auto fromOwnMemory = [&](std::size_t offset) {
        converter.Convert(result, static_cast<std::uint8_t*>(result.GetBuffer()) + offset, 2, Mono8, 2, 1, 0,
                          ImageOrientation_TopDown);
    };
    Bytes buffer(4);
    EXPECT_THAT([&] { converter.Convert(result, result); }, refusal(73));
    EXPECT_THAT([&] { converter.Convert(result, CKavrelImage()); }, refusal(77));
    EXPECT_THAT([&] { fromOwnMemory(0); }, refusal(110));
    EXPECT_THAT([&] { fromOwnMemory(2); }, refusal(110));
    EXPECT_THAT([&] { converter.Convert(buffer.data(), 4, CKavrelImage()); }, refusal(136));
    EXPECT_THAT([&] { converter.Convert(result, MakeImage(Mono8s, 1, 1, {1})); }, unsupported(157));
    EXPECT_THAT([&] { converter.Convert(buffer.data(), 4, MakeImage(Mono8s, 1, 1, {1})); }, unsupported(85));
    // A source of another size, which the image would take at its reset.
    const auto fromBuffer = [&](const void* from, std::size_t size) {
        return [=, this] { converter.Convert(result, from, size, Mono8, 4, 1, 0, ImageOrientation_TopDown); };
    };
    EXPECT_THAT(fromBuffer(nullptr, 4), Raises<InvalidArgumentException>("pixelformatconverter", 46));
    EXPECT_THAT(fromBuffer(buffer.data(), 3), Raises<InvalidArgumentException>("pixelformatconverter", 59));
    EXPECT_EQ(BytesOf(result), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(result.GetWidth(), 2U);

    const CKavrelImage sharer = result;
    // The same call now succeeds: `sharer` holds on to the old buffer, so the source stays valid
    // while `result` gets another one.
    fromOwnMemory(2);
    EXPECT_EQ(BytesOf(result), (Bytes{3, 4}));
}

TEST_F(Converter, RefusesEveryOverlapOfSourceAndDestination) {
    const auto image = Raises<InvalidArgumentException>("imageformatconverter", 110);
    const auto buffers = Raises<InvalidArgumentException>("pixelformatconverter", 50);
    Bytes memory = CountingBytes(32);
    std::uint8_t* bytes = memory.data();
    const auto convert = [&](std::uint8_t* to, std::size_t toSize, const std::uint8_t* from, std::size_t fromSize) {
        return [=, this] { converter.Convert(to, toSize, from, fromSize, Mono8, 4, 2, 0, ImageOrientation_TopDown); };
    };
    CKavrelImage view;
    view.AttachUserBuffer(bytes + 8, 8, Mono8, 4, 2, 0);
    // The areas are 8 bytes long, so an offset of 7 in either direction still overlaps by a single
    // byte.
    for (const int offset : {-7, -1, 1, 7}) {
        EXPECT_THAT(convert(bytes + 8 + offset, 8, bytes + 8, 8), buffers) << offset;
        EXPECT_THAT([&] { converter.Convert(bytes + 8 + offset, 8, view); }, buffers) << offset;
    }
    result.AttachUserBuffer(bytes + 16, 8, Mono8, 4, 2, 0);
    EXPECT_THAT([&] { converter.Convert(result, bytes + 12, 8, Mono8, 4, 2, 0, ImageOrientation_TopDown); }, image);
    view.AttachUserBuffer(bytes + 20, 8, Mono8, 4, 2, 0);
    EXPECT_THAT([&] { converter.Convert(result, view); }, image);
    EXPECT_EQ(memory, CountingBytes(32));

    // What counts is what is read and written, not what the caller declares.
    convert(bytes + 16, 16, bytes, 16)();
    // Declares 24 bytes but writes 8, so bytes 16 to 23, filled by the call before, keep their
    // values.
    convert(bytes, 24, bytes + 24, 8)();
    EXPECT_EQ(memory, (Bytes{24, 25, 26, 27, 28, 29, 30, 31, 8,  9,  10, 11, 12, 13, 14, 15,
                             0,  1,  2,  3,  4,  5,  6,  7,  24, 25, 26, 27, 28, 29, 30, 31}));
}

TEST_F(Converter, RefusesBadBuffersBeforeItWrites) {
    const auto refusal = [](unsigned line, const testing::Matcher<std::string>& text = testing::_) {
        return Raises<InvalidArgumentException>("pixelformatconverter", line, text);
    };
    const Bytes source(16);
    Bytes destination(100, 0xCD);
    const auto convert = [&](void* to, std::size_t toSize, const void* from, std::size_t fromSize) {
        return [=, this] { converter.Convert(to, toSize, from, fromSize, Mono8, 4, 4, 0, ImageOrientation_TopDown); };
    };
    // Lines of 10 bytes of luma and 5 of chroma, the last of which has 3 of padding.
    converter.OutputPixelFormat = YCbCr420_8_Planar;
    converter.OutputPaddingX = 6;
    // Both pointers are null here, and the calls below break one rule each, so the line numbers
    // show which check answers.
    EXPECT_THAT(convert(nullptr, 100, nullptr, 16), refusal(46));
    EXPECT_THAT(convert(destination.data(), 100, destination.data(), 16), refusal(50));
    EXPECT_THAT(convert(destination.data(), 100, source.data(), 15),
                refusal(59, "Source image buffer size 15 is too small. Minimum required size is 16 bytes."));
    // Four luma lines of 10 bytes and four chroma lines of 5 make 60. The last 3 bytes of padding
    // are not required, so 57 suffice.
    EXPECT_THAT(convert(destination.data(), 56, source.data(), 16),
                refusal(79, "Destination image buffer size 56 is too small. Minimum required size is 57 byte."));
    EXPECT_EQ(destination, Bytes(100, 0xCD));
}

TEST_F(Converter, TellsWhetherAnImageNeedsConverting) {
    const auto matches = [&](EPixelType type, std::size_t padding = 0) {
        return converter.ImageHasDestinationFormat(type, padding, ImageOrientation_BottomUp);
    };
    EXPECT_TRUE(matches(Mono8));
    // A padding of 2^32 would look like 0 if it were cut to 32 bits before the comparison.
    EXPECT_FALSE(matches(Mono16) || matches(Mono8, 1) || matches(Mono8, std::size_t{1} << 32));
    converter.AdditionalLeftShift = 1;
    EXPECT_FALSE(matches(Mono8));
    converter.MonoConversionMethod = MonoConversionMethod_Gamma;
    EXPECT_FALSE(matches(Mono8));
    // Shift and gamma are still set, but they only matter for a monochrome output.
    converter.OutputPixelFormat = RGB8;
    EXPECT_TRUE(matches(RGB8));
    converter.OutputOrientation = OutputOrientation_TopDown;
    EXPECT_FALSE(matches(RGB8));
}

TEST_F(Converter, KeepsATableUntilItsParametersChange) {
    EXPECT_TRUE(converter.IsInitialized(Mono8));
    converter.MonoConversionMethod = MonoConversionMethod_Gamma;
    EXPECT_FALSE(converter.IsInitialized(Mono8));
    EXPECT_TRUE(converter.IsInitialized(RGB8) && converter.IsInitialized(PixelType_Undefined));

    converter.Initialize(Mono8);
    // The alignment makes no difference to the table from Mono8 to Mono8, so it stays valid.
    // Mono10 would need another table.
    converter.OutputBitAlignment = OutputBitAlignment_MsbAligned;
    EXPECT_TRUE(converter.IsInitialized(Mono8));
    EXPECT_FALSE(converter.IsInitialized(Mono10));
    converter.Uninitialize();
    EXPECT_FALSE(converter.IsInitialized(Mono8));
}

TEST_F(Converter, AGammaThatFailsFailsAgain) {
    const CKavrelImage source = MakeImage(Mono8, 1, 1, {200});
    converter.MonoConversionMethod = MonoConversionMethod_Gamma;
    // The value that fails comes twice in a row, since neither the table of 1.0 nor a half-made
    // one may pass for the table of -1000. The final 1.0 shows that the converter recovers.
    for (const double gamma : {1.0, -1000.0, -1000.0, 1.0}) {
        converter.Gamma = gamma;
        if (gamma > 0) {
            EXPECT_EQ(Convert(source, Mono8), Bytes{200});
        } else {
            EXPECT_THAT([&] { Convert(source, Mono8); },
                        Raises<LogicalErrorException>("pixelformatconvertermono", 219, "Not expected"));
        }
    }
}

TEST_F(Converter, ReadsPackedLinesBeyondFourGigabits) {
    // A stride of 2^29 bytes is 2^32 bits, so the second line starts at a bit offset that wraps to
    // 0 in 32 bits. The first line would then be read again and the 0xAB missed.
    constexpr std::size_t kStride = std::size_t{1} << 29;
    void* memory =
        mmap(nullptr, 2 * kStride, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    static_cast<std::uint8_t*>(memory)[kStride + 2] = 0xAB;
    converter.Convert(result, memory, 2 * kStride, Mono12p, 2, 2, kStride - 3, ImageOrientation_TopDown);
    EXPECT_EQ(BytesOf(result), (Bytes{0, 0, 0, 0xAB}));
    munmap(memory, 2 * kStride);
}

TEST(Converters, WorkSideBySideFromTheirFirstUse) {
    const CKavrelImage source = MakeImage(BayerRG12p, 200, 50, RandomBytes(15000));
    std::vector<CKavrelImage> results(4);
    {
        // The threads are joined at the end of this block, before the results are compared. Each
        // thread has its own converter and its own element of `results`, which must not grow
        // meanwhile.
        std::vector<std::jthread> threads;
        for (CKavrelImage& result : results) {
            threads.emplace_back([&] {
                CImageFormatConverter converter;
                converter.OutputPixelFormat = YCbCr420_8_Planar;
                converter.Convert(result, CKavrelImage(source));
            });
        }
    }
    for (const CKavrelImage& result : results) {
        EXPECT_EQ(BytesOf(result), BytesOf(results[0]));
    }
}

}  // namespace
}  // namespace Kavrel::Test
