/*
 * Follows CKavrelImage through the three kinds of memory it can hold: its own, a user buffer and a
 * grab result. What Reset and CopyImage may do depends on that kind and on whether another image
 * shares the memory: own memory is reused or replaced, a user buffer is kept or the call is
 * refused, and a grab result is let go of unchanged. Most source images hold counting bytes, so a
 * value in an expected result is also the offset it was copied from. After a refused call the
 * tests look at the image again to see that it kept its former state.
 */
#include <kavrel/kavrelimage.h>

#include <cstring>
#include <thread>

#include "support/buffers.h"
#include "support/errors.h"

namespace Kavrel::Test {
namespace {

// Several checks raise the same exception type, and the position tells them apart. It has to be
// updated when code in kavrelimageimpl moves.
auto Refused(unsigned line, const testing::Matcher<std::string>& description = testing::_) {
    return Raises<InvalidArgumentException>("kavrelimageimpl", line, description);
}

// The image gets a copy, so the temporary array may go away. The layout must need no more than 256
// bytes, which 16 by 16 Mono8 uses up exactly.
CKavrelImage Counting(EPixelType type, std::uint32_t width, std::uint32_t height, std::size_t padding = 0) {
    CKavrelImage image;
    image.CopyImage(CountingBytes(256).data(), 256, type, width, height, padding);
    return image;
}

TEST(Image, AnswersWithNothingWhileInvalid) {
    // Created bottom-up so that the TopDown expected below shows the orientation being reset along
    // with the sizes.
    CKavrelImage released = CKavrelImage::Create(Mono8, 4, 2, 1, ImageOrientation_BottomUp);
    released.Release();
    CKavrelImage copiedFromInvalid = Counting(Mono8, 4, 2);
    copiedFromInvalid.CopyImage(released);
    const CKavrelImage undefined = CKavrelImage::Create(PixelType_Undefined, 4, 2, 1, ImageOrientation_BottomUp);

    for (const CKavrelImage& image : {CKavrelImage(), released, copiedFromInvalid, undefined}) {
        std::size_t stride = 0;
        EXPECT_FALSE(image.IsValid() || image.GetStride(stride));
        EXPECT_EQ(image.GetPixelType(), PixelType_Undefined);
        EXPECT_EQ(image.GetWidth() + image.GetHeight() + image.GetPaddingX() + image.GetImageSize(), 0U);
        EXPECT_EQ(image.GetOrientation(), ImageOrientation_TopDown);
        EXPECT_EQ(image.GetBuffer(), nullptr);
    }
}

TEST(Image, ResetReusesOnlyMemoryThatNobodyElseSees) {
    CKavrelImage image = Counting(Mono16, 8, 4);
    const void* memory = image.GetBuffer();
    // 8 by 4 Mono16 takes 64 bytes and Mono8 only 32, yet the allocation stays at 64. Going back
    // to Mono16 therefore fits and finds the same address.
    image.Reset(Mono8, 8, 4);
    EXPECT_EQ(image.GetImageSize(), 32U);
    EXPECT_EQ(image.GetAllocatedBufferSize(), 64U);
    image.Reset(Mono16, 8, 4);
    EXPECT_EQ(image.GetBuffer(), memory);

    const CKavrelImage copy = image;
    EXPECT_EQ(copy.GetBuffer(), memory);
    EXPECT_FALSE(image.IsUnique());
    // The copy still shows the old memory, so even a reset to the same layout must allocate.
    // Afterwards each image is the sole holder of its own block.
    image.Reset(Mono16, 8, 4);
    EXPECT_NE(image.GetBuffer(), memory);
    EXPECT_TRUE(image.IsUnique() && copy.IsUnique());
}

TEST(Image, StaysAsItWasWhenASizeOverflows) {
    CKavrelImage image = Counting(Mono8, 4, 2);
    EXPECT_THROW(image.Reset(RGB16, UINT32_MAX, UINT32_MAX), InvalidArgumentException);
    // With a 64-bit size_t, a line takes 2 + (2^63 - 1) bytes and two lines take 2^64 + 2, which
    // would wrap to 2 and look like a tiny buffer.
    EXPECT_THROW(image.CopyImage(Counting(Mono8, 2, 2), SIZE_MAX / 2), InvalidArgumentException);
    EXPECT_EQ(image.GetWidth(), 4U);
    EXPECT_EQ(BytesOf(image), CountingBytes(8));
}

TEST(Image, NeverReplacesAUserBuffer) {
    Bytes memory(1000);
    CKavrelImage image;
    EXPECT_THAT([&] { image.AttachUserBuffer(nullptr, 9, Mono8, 3, 3, 0); }, Refused(160));
    // Three lines of 3 + 1 bytes need 12, so the padding of the last line counts towards the
    // required size.
    EXPECT_THAT([&] { image.AttachUserBuffer(memory.data(), 11, Mono8, 3, 3, 1); },
                Refused(169,
                        "The source image buffer is to small: pixelType= 17301505, width= 3, height= 3,  paddingX= 1, "
                        "bufferSizeBytes=11, expectedBufferSize=12."));

    image.AttachUserBuffer(memory.data(), memory.size(), Mono8, 30, 30, 0);
    EXPECT_TRUE(image.IsUserBufferAttached());
    EXPECT_EQ(image.GetAllocatedBufferSize(), 1000U);
    // 31 by 32 is 992 bytes and fits into the 1000; 32 by 32 is 1024 and does not, and the image
    // may not swap the user's buffer for a larger one.
    image.Reset(Mono8, 31, 32);
    EXPECT_THAT([&] { image.Reset(Mono8, 32, 32); },
                Refused(279, testing::EndsWith("currentBufferSize=1000, requiredBufferSize=1024.")));
    const CKavrelImage copy = image;
    // Size is not the issue with a single pixel: the copy shares the buffer, so it can be neither
    // reused nor replaced.
    EXPECT_THAT([&] { image.Reset(Mono8, 1, 1); }, Refused(273));
    EXPECT_EQ(image.GetBuffer(), memory.data());
    EXPECT_EQ(image.GetImageSize(), 992U);
}

TEST(Image, KeepsAGrabResultAliveAndNeverWritesOverIt) {
    const Bytes frame = CountingBytes(10);
    CKavrelImage image;
    image.AttachGrabResultBuffer(CGrabResultPtr::CopyBuffer(frame.data(), 10, {Mono8, 4, 2, 1}));
    EXPECT_TRUE(CKavrelImage(image).IsGrabResultBufferAttached());
    EXPECT_THAT(
        [&] {
            // Described without padding, 4 by 2 pixels account for 8 of the 10 bytes. The refusal
            // leaves the earlier grab result attached.
            image.AttachGrabResultBuffer(CGrabResultPtr::CopyBuffer(frame.data(), 10, {Mono8, 4, 2}));
        },
        Refused(60));
    EXPECT_EQ(BytesOf(image), frame);

    const void* grabbed = image.GetBuffer();
    // One pixel would fit into the grabbed memory, but the image takes fresh memory instead of
    // throwing as it does for a user buffer.
    image.Reset(Mono8, 1, 1);
    EXPECT_NE(image.GetBuffer(), grabbed);
    EXPECT_FALSE(image.IsGrabResultBufferAttached());

    auto driverMemory = std::make_shared<std::uint64_t>();
    const std::weak_ptr<void> watcher = driverMemory;
    // The move hands over the only strong reference, so the watcher expires as soon as the image
    // lets go.
    image.AttachGrabResultBuffer(CGrabResultPtr::ShareBuffer(std::move(driverMemory), 8, {Mono8, 4, 2}));
    EXPECT_EQ(image.GetBuffer(), watcher.lock().get());
    // The trailing false makes the image invalid after attaching, and the memory held before must
    // still be released.
    image.AttachGrabResultBuffer(CGrabResultPtr::CopyBuffer(frame.data(), 8, {Mono8, 4, 2, 0, false}));
    EXPECT_FALSE(image.IsValid());
    EXPECT_TRUE(watcher.expired());
}

TEST(Image, CopiesEveryPlaneIntoANewPadding) {
    const struct {
        EPixelType type;
        std::uint32_t width, height;
        std::size_t from, to;
        Bytes expected;
    } cases[] = {
        {Mono8, 2, 2, 1, 2, {0, 1, 0, 0, 3, 4, 0, 0}},
        {Mono12p, 2, 2, 2, 0, {0, 1, 2, 5, 6, 7}},
        {RGB8_Planar, 2, 1, 1, 0, {0, 1, 3, 4, 6, 7}},
        {YCbCr420_8_Planar, 3, 2, 0, 2, {0, 1, 2, 0, 0, 3, 4, 5, 0, 0, 6, 7, 0, 8, 9, 0}},
        {YCbCr420_8_YY_CbCr_Semiplanar, 2, 2, 0, 1, {0, 1, 0, 2, 3, 0, 4, 5, 0}},
    };
    for (const auto& c : cases) {
        // The target starts out full of counting bytes, so the zeros expected in the padding must
        // have been written. In the planar YCbCr420 case, width 3 gives chroma lines of 2 pixels
        // and padding 2 is halved to 1, hence 6, 7, 0 and 8, 9, 0.
        CKavrelImage copy = Counting(Mono8, 16, 16);
        copy.CopyImage(Counting(c.type, c.width, c.height, c.from), c.to);
        EXPECT_EQ(BytesOf(copy), c.expected) << &c - cases;
    }

    CKavrelImage image = Counting(Mono8, 2, 2);
    EXPECT_THAT([&] { image.CopyImage(image, 0); }, Raises<InvalidArgumentException>("kavrelimage", 75));
    // Three 12-bit pixels are 36 bits, so the second line does not begin on a byte and cannot be
    // given a padding.
    EXPECT_THAT([&] { image.CopyImage(Counting(Mono12p, 3, 2), 1); }, Refused(97));
}

TEST(Image, CopiesFromItsOwnMemory) {
    CKavrelImage image = Counting(Mono8, 4, 2);
    // The six bytes needed fit into the image's own eight, so source and target can overlap.
    image.CopyImage(static_cast<std::uint8_t*>(image.GetBuffer()) + 2, 6, Mono8, 3, 2, 0);
    EXPECT_EQ(BytesOf(image), (Bytes{2, 3, 4, 5, 6, 7}));

    CKavrelImage view;
    view.AttachUserBuffer(image.GetBuffer(), 6, Mono8, 2, 2, 0);
    // The view reads 2, 3, 4, 5 from the start of the target. Padding the first line before the
    // second is read would blank out 4 and 5.
    image.CopyImage(view, 2);
    EXPECT_EQ(BytesOf(image), (Bytes{2, 3, 0, 0, 4, 5, 0, 0}));

    // Reset lets go of a grab result's memory, and this image is the last to hold it.
    image.AttachGrabResultBuffer(CGrabResultPtr::CopyBuffer(CountingBytes(64).data(), 64, {Mono8, 8, 8}));
    image.CopyImage(image.GetBuffer(), 64, Mono8, 8, 8, 0);
    EXPECT_EQ(BytesOf(image), CountingBytes(64));
}

TEST(Image, RefusesToAttachMemoryThatItWouldFree) {
    CKavrelImage image = Counting(Mono8, 4, 2);
    auto* own = static_cast<std::uint8_t*>(image.GetBuffer());
    const std::shared_ptr<void> borrowed(own + 2, [](void*) {});
    // Attaching would release the image's own block, into which this pointer leads.
    EXPECT_THAT([&] { image.AttachUserBuffer(own + 2, 6, Mono8, 3, 2, 0); }, Refused(164));
    EXPECT_THAT(
        [&] {
            image.AttachGrabResultBuffer(CGrabResultPtr::ShareBuffer(borrowed, 6, {Mono8, 3, 2}));
        },
        Refused(65));
    EXPECT_FALSE(image.IsUserBufferAttached() || image.IsGrabResultBufferAttached());
    EXPECT_EQ(BytesOf(image), CountingBytes(8));
    // Shared memory too, for the other image may let go first.
    CKavrelImage area = image.GetAoi(1, 1, 2, 1);
    // The area's two pixels are bytes 5 and 6 of the block. Byte 7 lies outside them and is
    // refused too, so the whole allocation counts.
    EXPECT_THAT([&] { area.AttachUserBuffer(own + 7, 1, Mono8, 1, 1, 0); }, Refused(164));

    // Neither a caller's own buffer nor the same grab result is let go of.
    const Bytes memory = CountingBytes(8);
    image.AttachUserBuffer(const_cast<std::uint8_t*>(memory.data()), 8, Mono8, 4, 2, 0);
    image.AttachUserBuffer(const_cast<std::uint8_t*>(memory.data()) + 2, 6, Mono8, 3, 2, 0);
    EXPECT_EQ(BytesOf(image), (Bytes{2, 3, 4, 5, 6, 7}));
    const CGrabResultPtr grab = CGrabResultPtr::CopyBuffer(memory.data(), 8, {Mono8, 4, 2});
    image.AttachGrabResultBuffer(grab);
    image.AttachGrabResultBuffer(grab);
    EXPECT_EQ(BytesOf(image), memory);
}

TEST(Image, ChangesItsTypeOnlyToOneThatFitsItsBytes) {
    CKavrelImage image = Counting(Mono8, 4, 2);
    image.ChangePixelType(BayerRG8);
    EXPECT_THAT([&] { image.ChangePixelType(Mono16); }, Refused(350));
    EXPECT_EQ(image.GetPixelType(), BayerRG8);

    EXPECT_NO_THROW(Counting(RGB8, 4, 2).ChangePixelType(RGB8_Planar));
    // Packed lines take 4 * 3 + 1 = 13 bytes, 26 in all, whereas three planes with the same
    // padding take 3 * 5 * 2 = 30. Without padding both layouts take 24.
    EXPECT_THAT([] { Counting(RGB8, 4, 2, 1).ChangePixelType(RGB8_Planar); }, Refused(350));
    // Both types average 16 bits per pixel, so an equal size alone is not enough.
    EXPECT_THAT([] { Counting(Mono16, 4, 2).ChangePixelType(YUV422_8); }, Refused(350));
}

TEST(Image, ReusesMemoryThatAnotherThreadHasJustLetGoOf) {
    CKavrelImage image = CKavrelImage::Create(Mono8, 64, 64);
    for (int frame = 0; frame < 50; ++frame) {
        std::memset(image.GetBuffer(), frame, image.GetImageSize());
        // The copy is captured before the thread starts, so the image is shared from then until
        // Release. That makes the wait below depend on the reader.
        const std::jthread reader([copy = image, frame]() mutable {
            EXPECT_EQ(copy.GetPixelData(63, 63).Data[0], frame);
            copy.Release();
        });
        // Seeing IsUnique turn true must also guarantee that the reader's access is finished.
        // Otherwise the 0xFF written after the reset could reach the reader, which expects a value
        // from 0 to 49.
        while (!image.IsUnique()) {
            std::this_thread::yield();
        }
        image.Reset(Mono8, 64, 64);
        std::memset(image.GetBuffer(), 0xFF, image.GetImageSize());
    }
}

}  // namespace
}  // namespace Kavrel::Test
