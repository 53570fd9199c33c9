/*
 * Checks how an image that wraps a Windows bitmap handle keeps, replaces, shares and gives away
 * that handle. The tests compare handles before and after an operation and ask Windows whether the
 * old one still exists. The refusals expect a source name and a line number along with the
 * exception type, so moving code in those sources means changing the numbers here.
 */
#include <kavrel/kavrelbitmapimage.h>
#include <kavrel/kavrelimage.h>

#include "support/buffers.h"
#include "support/errors.h"
#include "support/logcapture.h"

namespace Kavrel::Test {
namespace {

Win::HBITMAP HandleOf(const CKavrelBitmapImage& image) {
    return image;
}

bool Exists(Win::HBITMAP bitmap) {
    Win::BITMAP description{};
    // GetObject returns 0 for a handle that no longer names an object.
    return Win::GetObject(bitmap, sizeof description, &description) != 0;
}

TEST(BitmapImage, KeepsItsBitmapOnlyForTheSameFormatAndOneOwner) {
    auto image = CKavrelBitmapImage::Create(BGR8, 5, 2);
    // A line of 5 pixels has 15 bytes and is filled up to a multiple of four, so two lines take
    // 32.
    EXPECT_EQ(image.GetPaddingX(), 1U);
    EXPECT_EQ(image.GetImageSize(), 32U);
    Win::HBITMAP first = image;
    image.Reset(BGR8, 5, 2);
    EXPECT_EQ(HandleOf(image), first);

    image.Reset(BGR8, 5, 2, ImageOrientation_BottomUp);
    EXPECT_FALSE(Exists(first));
    const CKavrelBitmapImage copy = image;
    // The arguments are the same as before, yet the bitmap may not be reused, since the copy
    // shares it.
    image.Reset(BGR8, 5, 2, ImageOrientation_BottomUp);
    EXPECT_NE(HandleOf(image), HandleOf(copy));
    EXPECT_TRUE(Exists(copy) && copy.IsUnique());
}

TEST(BitmapImage, RefusesWhatNoBitmapCanBe) {
    auto image = CKavrelBitmapImage::Create(Mono8, 7, 3);
    IReusableImage& reusable = image;
    const Bytes bytes(3);
    EXPECT_THAT([&] { image.Reset(RGB8, 1, 1); }, Raises<InvalidArgumentException>("kavrelbitmapimageimpl", 230));
    EXPECT_THAT([&] { reusable.Reset(Mono8, 4, 1, 0); }, Raises<AccessException>("kavrelbitmapimage", 140));
    EXPECT_THAT([&] { image.Reset(Mono8, 4, UINT32_MAX); }, Raises<RuntimeException>("dibsection", 190));
    EXPECT_THAT([&] { image.CopyImage(nullptr, 4, Mono8, 2, 2, 0); },
                Raises<InvalidArgumentException>("kavrelbitmapimageimpl", 135));
    EXPECT_THAT([&] { image.CopyImage(bytes.data(), 3, Mono8, 2, 2, 0); },
                Raises<InvalidArgumentException>("kavrelbitmapimageimpl", 144));
    // After the refusals the first picture is still there: 3 lines of 7 bytes padded to 8.
    EXPECT_EQ(image.GetImageSize(), 24U);
}

TEST(BitmapImage, ConvertsWhatIsCopiedIntoIt) {
    CKavrelBitmapImage image;
    image.CopyImage(Bytes{0x10, 0x00, 0x20, 0x00}.data(), 4, Mono12, 1, 2, 0);
    // The samples 16 and 32 lose four bits and become 1 and 2. The lower line comes first in
    // memory, while GetPixelData counts from the top.
    EXPECT_EQ(BytesOf(image), (Bytes{2, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(image.GetOrientation(), ImageOrientation_BottomUp);
    EXPECT_EQ(image.GetPixelData(0, 0).Data[0], 1);

    for (const auto& [from, to] : {std::pair{BayerRG8, BGR8}, {RGBa8, BGR8}, {BGRa8, BGRa8}}) {
        image.CopyImage(CountingBytes(16).data(), 16, from, 2, 2, 0);
        EXPECT_EQ(image.GetPixelType(), to);
    }
    image.CopyImage(CKavrelImage());
    EXPECT_EQ(HandleOf(image), nullptr);
}

TEST(BitmapImage, HandsOverABitmapThatIsNotShared) {
    auto image = CKavrelBitmapImage::Create(BGRa8, 2, 2);
    CKavrelBitmapImage copy = image;
    EXPECT_THAT([&] { image.Detach(); }, Raises<RuntimeException>("kavrelbitmapimageimpl", 325));
    copy.Release();
    Win::HBITMAP detached = image.Detach();
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.Detach(), nullptr);
    // Whoever detaches the handle has to delete it.
    EXPECT_TRUE(Win::DeleteObject(detached));
}

TEST(BitmapImage, StaysConsistentWhenItsBitmapCannotBeDeleted) {
    CLogCapture log;
    auto image = CKavrelBitmapImage::Create(Mono8, 4, 4);
    // Windows does not delete a bitmap that is selected into a device context. The handle is
    // fetched first, as the image may hold another after the action; deleting it at the end shows
    // that it was left over.
    const auto whileSelected = [&](const auto& action) {
        Win::HBITMAP bitmap = image;
        Win::HDC context = Win::CreateCompatibleDC(nullptr);
        Win::SelectObject(context, bitmap);
        action();
        EXPECT_TRUE(Win::DeleteDC(context) && Win::DeleteObject(bitmap));
    };
    const auto notDeleted = Raises<RuntimeException>("kavrelbitmapimageimpl", 57);

    whileSelected([&] { EXPECT_THAT([&] { image.Reset(BGRa8, 2, 3); }, notDeleted); });
    // The image has already taken on its new format when the exception arrives: 3 lines of 8
    // bytes.
    EXPECT_EQ(BytesOf(image), Bytes(24));
    whileSelected([&] { EXPECT_THAT([&] { image = CKavrelBitmapImage::Create(Mono8, 1, 1); }, notDeleted); });
    EXPECT_EQ(BytesOf(image), Bytes(4));
    EXPECT_THAT(log.Take(), testing::IsEmpty());

    // Release does not throw, so the failure shows up in the log instead.
    whileSelected([&] { image.Release(); });
    EXPECT_FALSE(image.IsValid());
    EXPECT_THAT(log.Take(), testing::ElementsAre("Kavrel.Utility.KavrelBitmapImage error: Cannot free bitmap. The "
                                                 "specified handle is not valid or is currently selected into a DC."));
}

}  // namespace
}  // namespace Kavrel::Test
