// Planes and areas of interest.

#include <kavrel/base/pixelarithmetic.h>
#include <kavrel/kavrelimage.h>

#include <optional>
#include <tuple>

#include "support/buffers.h"
#include "support/errors.h"

namespace Kavrel::Test {
namespace {

// Hands out images over a buffer of exactly the computed size and describes parts of them by their
// place in it. The fixture holds one buffer at a time.
class ImagePart : public testing::Test {
protected:
    /// An image of counting bytes whose memory ends with its last byte.
    CKavrelImage Make(EPixelType type, std::uint32_t width, std::uint32_t height, std::size_t padding = 0,
                      EImageOrientation orientation = ImageOrientation_TopDown) {
        // This destroys the previous buffer, so images and parts from an earlier Make must not be
        // used any more.
        m_memory.emplace(CountingBytes(ComputeBufferSize(type, width, height, padding)));
        CKavrelImage image;
        image.AttachUserBuffer(m_memory->data(), m_memory->size(), type, width, height, padding, orientation);
        return image;
    }

    /// Type, width, height, padding, size and offset.
    using Layout = std::tuple<EPixelType, int, int, int, int, int>;

    // The offset is taken from the current buffer, so the part must stem from the latest Make. A
    // Make inside the argument is fine, as it runs before this body.
    Layout LayoutOf(const CKavrelImage& part) const {
        return {part.GetPixelType(), part.GetWidth(),
                part.GetHeight(),    part.GetPaddingX(),
                part.GetImageSize(), static_cast<const std::uint8_t*>(part.GetBuffer()) - m_memory->data()};
    }

private:
    std::optional<CGuardedBuffer> m_memory;
};

TEST_F(ImagePart, PlanesLieOneBehindTheOther) {
    EXPECT_EQ(LayoutOf(Make(RGB8_Planar, 4, 2, 1).GetPlane(1)), Layout(Mono8, 4, 2, 1, 10, 10));
    EXPECT_EQ(LayoutOf(Make(RGB12_Planar, 4, 2).GetPlane(2)), Layout(Mono12, 4, 2, 0, 16, 32));
    // Luma takes 5 * 3 = 15 bytes. Chroma is rounded up to 3 by 2, 6 bytes, so the third plane
    // starts at 15 + 6 = 21.
    EXPECT_EQ(LayoutOf(Make(YCbCr420_8_Planar, 5, 3).GetPlane(2)), Layout(Mono8, 3, 2, 0, 6, 21));
    EXPECT_EQ(LayoutOf(Make(YCbCr422_8_Planar, 4, 2, 1).GetPlane(1)), Layout(Mono8, 2, 2, 1, 6, 10));
    // Lines of 36 bits follow each other without a gap: 9 pixels are 108 bits, rounded up once to
    // 14 bytes.
    EXPECT_EQ(LayoutOf(Make(Mono12p, 3, 3).GetPlane(0)), Layout(Mono12p, 3, 3, 0, 14, 0));

    const CKavrelImage semiPlanar = Make(YCbCr420_8_YY_CbCr_Semiplanar, 4, 2);
    // The first plane keeps the semi-planar type, but its 8 bytes cover the luma alone.
    EXPECT_EQ(LayoutOf(semiPlanar.GetPlane(0)), Layout(YCbCr420_8_YY_CbCr_Semiplanar, 4, 2, 0, 8, 0));
    EXPECT_THAT([&] { semiPlanar.GetPlane(1); }, Raises<InvalidArgumentException>("kavrelimageimpl", 366));
    EXPECT_FALSE(CKavrelImage().GetPlane(7).IsValid());
}

TEST_F(ImagePart, AreasKeepTheStrideOfTheirParent) {
    // The parent's stride is 10, so the area starts at 10 + 2 = 12 and the 8 bytes beyond its two
    // pixels become padding.
    EXPECT_EQ(LayoutOf(Make(Mono8, 8, 4, 2).GetAoi(2, 1, 2, 1)), Layout(Mono8, 2, 1, 8, 10, 12));
    // Bottom-up, row 1 of 4 is the third line in memory: 2 * 10 + 2 = 22.
    EXPECT_EQ(LayoutOf(Make(Mono8, 8, 4, 2, ImageOrientation_BottomUp).GetAoi(2, 1, 2, 1)),
              Layout(Mono8, 2, 1, 8, 10, 22));
    // Two pixels are 3 bytes, hence the offset. Three pixels round up to 5 bytes of the 12-byte
    // stride, leaving 7. The size counts the last padding as well, so 3 + 24 reaches past the
    // parent's 24 bytes.
    EXPECT_EQ(LayoutOf(Make(Mono12p, 8, 2).GetAoi(2, 0, 3, 2)), Layout(Mono12p, 3, 2, 7, 24, 3));
    EXPECT_EQ(LayoutOf(Make(YUV411_8_UYYVYY, 8, 2).GetAoi(4, 0, 4, 2)), Layout(YUV411_8_UYYVYY, 4, 2, 6, 24, 6));
    EXPECT_EQ(LayoutOf(Make(Mono1LsbPacked, 8, 2).GetAoi(0, 1, 7, 1)), Layout(Mono1LsbPacked, 7, 1, 0, 1, 1));
}

TEST_F(ImagePart, AreasAreRefusedWithTheirOwnError) {
    const auto invalid = [](unsigned line) { return Raises<InvalidArgumentException>("kavrelimageimpl", line); };
    const auto impossible = [](unsigned line) { return Raises<RuntimeException>("kavrelimageimpl", line); };
    EXPECT_THAT([&] { CKavrelImage().GetAoi(0, 0, 1, 1); }, impossible(453));
    EXPECT_THAT([&] { Make(RGB8_Planar, 8, 4).GetAoi(0, 0, 1, 1); }, impossible(459));
    EXPECT_THAT([&] { Make(BayerRG8, 8, 4).GetAoi(1, 0, 2, 2); }, invalid(465));
    EXPECT_THAT([&] { Make(YUV422_8, 8, 4).GetAoi(1, 0, 2, 2); }, invalid(465));
    EXPECT_THAT([&] { Make(YUV411_8_UYYVYY, 8, 2).GetAoi(2, 0, 2, 2); }, invalid(465));
    EXPECT_THAT([&] { Make(BayerRG8, 8, 4).GetAoi(0, 1, 2, 2); }, invalid(471));
    EXPECT_THAT([&] { Make(Mono12p, 3, 2).GetAoi(0, 0, 2, 2); }, impossible(478));
    // A line of 7 bits would leave the second one starting in the middle of a byte. The same width
    // passes above with a single line.
    EXPECT_THAT([&] { Make(Mono1LsbPacked, 8, 2).GetAoi(0, 0, 7, 2); },
                Raises<RuntimeException>("kavrelimageimpl", 501, testing::HasSubstr("would not start on a byte")));
    // 2 + UINT32_MAX wraps to 1 in 32 bits, so a plain sum would seem to fit into the width of 8.
    EXPECT_THAT([&] { Make(Mono8, 8, 4).GetAoi(2, 0, UINT32_MAX, 4); }, invalid(488));
    // An empty area just below the last row is refused as well.
    EXPECT_THAT([&] { Make(Mono8, 8, 4).GetAoi(0, 4, 8, 0); }, invalid(488));
    // One pixel is 12 bits, so the area would start in the middle of a byte.
    EXPECT_THAT([&] { Make(Mono12p, 8, 2).GetAoi(1, 0, 2, 2); }, invalid(495));
}

TEST_F(ImagePart, OddAreasOfPixelPairsFindTheirLastChromaInTheParent) {
    const auto expectSamePixels = [](const CKavrelImage& image, const CKavrelImage& parent, std::uint32_t left) {
        for (std::uint32_t y = 0; y < image.GetHeight(); ++y) {
            for (std::uint32_t x = 0; x < image.GetWidth(); ++x) {
                EXPECT_THAT(image.GetPixelData(x, y).Data,
                            testing::ElementsAreArray(parent.GetPixelData(left + x, y).Data))
                    << x << ", " << y;
            }
        }
    };
    for (const EPixelType type : {YUV422_8, YUV422_8_UYVY}) {
        SCOPED_TRACE(type);
        const CKavrelImage parent = Make(type, 8, 2);
        // Columns 2 to 6 are an odd count. Column 6 shares its chroma with column 7, which lies in
        // the padding of the area.
        const CKavrelImage area = parent.GetAoi(2, 0, 5, 2);
        // It ends where its parent does, whose next column is the partner.
        const CKavrelImage inner = area.GetAoi(2, 0, 3, 2);
        // The partner pixel needs 2 bytes after the line. The parent's padding and a padding of 2
        // have room for them, but a padding of 1 does not, so the missing component becomes the
        // neutral 128.
        CKavrelImage copy, padded, unpadded;
        copy.CopyImage(inner);
        padded.CopyImage(inner, 2);
        unpadded.CopyImage(inner, 1);
        expectSamePixels(area, parent, 2);
        for (const CKavrelImage& image : {inner, copy, padded}) {
            expectSamePixels(image, parent, 4);
        }
        EXPECT_EQ(unpadded.GetPixelData(2, 1).Data[2], 128);
    }
    // Column 6 is the last one of the parent itself, so no partner exists to read from.
    EXPECT_EQ(Make(YUV422_8, 7, 1).GetAoi(4, 0, 3, 1).GetPixelData(2, 0).Data[2], 128);
}

TEST_F(ImagePart, CopiesStayInsideTheSharedMemory) {
    CKavrelImage copy;
    // The area starts at byte 6 and with two strides of 4 would end at 14, while the parent has 12
    // bytes. The copy takes 6 to 11 and fills the rest with zeros.
    const CKavrelImage lastLines = Make(Mono8, 4, 3).GetAoi(2, 1, 2, 2);
    copy.CopyImage(lastLines);
    EXPECT_EQ(BytesOf(copy), (Bytes{6, 7, 8, 9, 10, 11, 0, 0}));
    copy.CopyImage(lastLines, 0);
    EXPECT_EQ(BytesOf(copy), (Bytes{6, 7, 10, 11}));

    // The area starts at byte 10 in the luma and carries no chroma of its own. A copy adds a
    // neutral chroma line of 128, 128; the 16 and 17 before it are parent bytes that fall into the
    // padding of the last luma line.
    const CKavrelImage lumaOnly = Make(YCbCr420_8_YY_CbCr_Semiplanar, 4, 4).GetAoi(2, 2, 2, 2);
    copy.CopyImage(lumaOnly);
    EXPECT_EQ(BytesOf(copy), (Bytes{10, 11, 12, 13, 14, 15, 16, 17, 128, 128, 0, 0}));
    copy.CopyImage(lumaOnly, 0);
    EXPECT_EQ(BytesOf(copy), (Bytes{10, 11, 14, 15, 128, 128}));
}

}  // namespace
}  // namespace Kavrel::Test
