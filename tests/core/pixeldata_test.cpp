/*
 * Reads single pixels through GetPixelData and compares kind, bit depth and the four data values
 * with ones worked out by hand. The first test runs a table of layouts over buffers of exactly the
 * listed bytes, the second checks line order, Bayer pattern and range errors, and the third reads
 * the last pixel of a very large image. Pixel data comes back in a fixed order, such as red,
 * green, blue, whatever the order in memory.
 */
#include <kavrel/kavrelimage.h>

#include <sys/mman.h>

#include "support/buffers.h"
#include "support/errors.h"

namespace Kavrel::Test {
namespace {

TEST(PixelData, ReadsEveryLayoutWithoutLeavingTheBuffer) {
    const struct {
        EPixelType type;
        std::uint32_t width, height;
        std::size_t padding;
        Bytes bytes;
        std::uint32_t x, y;
        EPixelDataKind kind;
        std::uint32_t depth;
        // Elements that a row leaves out are zero, and they are compared too. In the UYVY row of
        // width 3, the last pixel has its U at byte 4 and its Y at byte 5, but its V would be byte
        // 6, past the end, so 128 is expected in its place.
        std::array<int, 4> data;
    } cases[] = {
        {Mono8s, 1, 1, 0, {0xFF}, 0, 0, PixelDataKind_Mono, 8, {-1}},
        {Mono12, 1, 2, 1, {0, 0, 0, 0x34, 0x02, 0}, 0, 1, PixelDataKind_Mono, 12, {0x234}},
        {Mono1LsbPacked, 10, 2, 0, {0, 0x04, 0}, 0, 1, PixelDataKind_Mono, 1, {1}},
        {Mono1LsbPacked, 10, 2, 1, {0, 0, 0, 1, 0, 0}, 0, 1, PixelDataKind_Mono, 1, {1}},
        {Mono2LsbPacked, 4, 1, 0, {0xE4}, 2, 0, PixelDataKind_Mono, 2, {2}},
        {Mono4LsbPacked, 1, 2, 0, {0xA5}, 0, 1, PixelDataKind_Mono, 4, {0xA}},
        {Mono10Packed, 2, 1, 0, {0xAB, 0x2D, 0xCD}, 0, 0, PixelDataKind_Mono, 10, {0x2AD}},
        {Mono10Packed, 2, 1, 0, {0xAB, 0xE1, 0xCD}, 1, 0, PixelDataKind_Mono, 10, {0x336}},
        {Mono12Packed, 1, 1, 0, {0xAB, 0x21}, 0, 0, PixelDataKind_Mono, 12, {0xAB1}},
        {Mono12p, 2, 1, 0, {0x21, 0x43, 0x65}, 1, 0, PixelDataKind_Mono, 12, {0x654}},
        {BayerGR10p, 2, 2, 0, {0xFF, 0x07, 0x00, 0x60, 0x55}, 0, 1, PixelDataKind_BayerB, 10, {0x200}},
        {BayerGB12Packed, 1, 2, 0, {0xAB, 0x21, 0xCD}, 0, 1, PixelDataKind_BayerR, 12, {0xCD2}},
        {BayerRG8, 2, 2, 0, {1, 2, 3, 4}, 1, 0, PixelDataKind_BayerG, 8, {2}},
        {BayerBG8, 2, 2, 0, {1, 2, 3, 4}, 1, 1, PixelDataKind_BayerR, 8, {4}},
        {YUV422_8, 4, 1, 0, CountingBytes(8), 3, 0, PixelDataKind_YUV, 8, {6, 5, 7}},
        {YUV422_8_UYVY, 4, 1, 0, CountingBytes(8), 2, 0, PixelDataKind_YUV, 8, {5, 4, 6}},
        {YUV422_8_UYVY, 3, 1, 0, CountingBytes(6), 2, 0, PixelDataKind_YUV, 8, {5, 4, 128}},
        {RGB8, 2, 1, 0, CountingBytes(6), 1, 0, PixelDataKind_RGB, 8, {3, 4, 5}},
        {BGRa8, 2, 1, 0, CountingBytes(8), 1, 0, PixelDataKind_RGBA, 8, {6, 5, 4, 7}},
        {BGR10, 1, 1, 0, CountingBytes(6), 0, 0, PixelDataKind_RGB, 10, {0x504, 0x302, 0x100}},
        {RGB12V1Packed, 1, 2, 0, CountingBytes(9), 0, 1, PixelDataKind_RGB, 12, {0x050, 0x067, 0x080}},
        {RGB16_Planar, 2, 2, 0, CountingBytes(24), 1, 0, PixelDataKind_RGB, 16, {0x0302, 0x0B0A, 0x1312}},
        {RGB10p32, 1, 1, 0, {1, 2, 3, 4}, 0, 0, PixelDataKind_Undefined, 0, {}},
        {YCbCr420_8_Planar, 1, 1, 0, {1, 2, 3}, 0, 0, PixelDataKind_Undefined, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const CGuardedBuffer memory(c.bytes);
        CKavrelImage image;
        image.AttachUserBuffer(memory.data(), memory.size(), c.type, c.width, c.height, c.padding);
        const SPixelData pixel = image.GetPixelData(c.x, c.y);
        EXPECT_EQ(pixel.PixelDataKind, c.kind);
        EXPECT_EQ(pixel.BitDepth, c.depth);
        EXPECT_THAT(pixel.Data, testing::ElementsAreArray(c.data));
    }
}

TEST(PixelData, CountsLinesFromTheTopOfThePicture) {
    CKavrelImage image;
    // An image that holds nothing throws a RuntimeException, not the InvalidArgumentException of a
    // position outside the area.
    EXPECT_THAT([&] { image.GetPixelData(0, 0); }, Raises<RuntimeException>("kavrelimagebase", 415));
    // Two bytes a line, stored from the bottom up, put the bytes 6 and 7 at the top. The Bayer
    // pattern also counts from the top: counted from the first line in memory, this pixel would be
    // green.
    image.CopyImage(CountingBytes(8).data(), 8, BayerRG8, 2, 4, 0, ImageOrientation_BottomUp);
    EXPECT_EQ(image.GetPixelData(0, 0).Data[0], 6);
    EXPECT_EQ(image.GetPixelData(0, 0).PixelDataKind, PixelDataKind_BayerR);
    EXPECT_THAT(
        [&] { image.GetPixelData(1, 4); },
        Raises<InvalidArgumentException>(
            "kavrelimagebase", 41, "The pixel position(1,4) is outside of the image area with width 2 and height 4."));
}

TEST(PixelData, ReachesBeyondFourGigabits) {
    // 2^15 * 2^14 pixels of 12 bits are 805306368 bytes, or 6442450944 bits, more than a 32-bit
    // bit offset can hold.
    constexpr std::size_t kSize = std::size_t{3} << 28;
    // MAP_NORESERVE keeps the system from setting memory aside for the whole range, of which the
    // test touches little.
    void* memory = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    // The last pixel has its upper eight bits in this byte and its lower four in the zero byte
    // before it, which gives 0xAB0. An offset that wrapped around would find only zeros.
    static_cast<std::uint8_t*>(memory)[kSize - 1] = 0xAB;
    CKavrelImage image;
    image.AttachUserBuffer(memory, kSize, Mono12p, 1 << 15, 1 << 14, 0);
    EXPECT_EQ(image.GetPixelData((1 << 15) - 1, (1 << 14) - 1).Data[0], 0xAB0);
    munmap(memory, kSize);
}

}  // namespace
}  // namespace Kavrel::Test
