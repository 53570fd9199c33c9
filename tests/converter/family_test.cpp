// The guards of the families and unpackers, which the public converter never runs into.

#include "converter/pixelformatconvertermono.h"
#include "converter/unpacker.h"
#include "support/buffers.h"
#include "support/errors.h"

namespace Kavrel::Test {
namespace {

using namespace ConverterImpl;

// Calls the families directly with RGBa8, which the public converter refuses as an output. Each
// has two cases, and the line number shows at which input the selection gave up: Mono8s and
// Mono12p, for example, end in different places of the same source.
TEST(Family, NamesThePairThatItRefuses) {
    const CPixelFormatConverterMono mono;
    const CPixelFormatConverterBayer bayer;
    const CPixelFormatConverterRGB rgb;
    const CPixelFormatConverterYUV422 yuv;
    const struct {
        const CPixelFormatConverter& family;
        EPixelType input;
        const char* source;
        unsigned line;
    } cases[] = {
        {mono, Mono8s, "monoconverterselection", 1258},  {mono, Mono12p, "monoconverterselection", 1141},
        {bayer, Mono8, "bayerconverterselection", 3126}, {bayer, BayerRG12Packed, "bayerconverterselection", 1579},
        {rgb, Mono8, "rgbconverterselection", 1366},     {rgb, RGB16_Planar, "rgbconverterselection", 1359},
        {yuv, Mono8, "yuvconverterselection", 486},      {yuv, YUV422_8, "yuvconverterselection", 259},
    };
    Bytes from(64), to(64);
    for (const auto& c : cases) {
        // 64 bytes are ample for 2 x 2 pixels of these types, so the refusal concerns the pair and
        // not a size.
        const SConversion conversion{to.data(), 64, from.data(),         64,   c.input, 2, 2, 0,
                                     RGBa8,     0,  EEdgeHandling::Clip, false};
        EXPECT_THAT([&] { c.family.Convert(conversion); }, Raises<LogicalErrorException>(c.source, c.line));
    }
    EXPECT_THAT([] { CPixelFormatConverterMono().SetOutputIsMsbAligned(true); },
                Raises<AccessException>("pixelformatconvertermono", 471));
}

// Bit 11 is bit 3 of the second byte. Samples of 12 bits start at bit 0 or 4 of a byte, those of
// 10 or 2 bits at an even one. The pointers are null and the count is 0, so the check must come
// before any access.
TEST(Unpacker, RefusesABitAtWhichNoSampleStarts) {
    const std::pair<EPixelType, unsigned> lineByType[] = {
        {Mono12Packed, 115}, {Mono12p, 176}, {Mono2LsbPacked, 216}, {Mono10p, 259}};
    for (const auto& row : lineByType) {
        EXPECT_THAT([&] { SelectUnpacker(GetPixelTypeInfo(row.first))(nullptr, nullptr, 0, 11); },
                    Raises<InvalidArgumentException>("unpacker", row.second,
                                                     "Unexpected bit offset 3 for unpacking packed pixel format."));
    }
}

}  // namespace
}  // namespace Kavrel::Test
