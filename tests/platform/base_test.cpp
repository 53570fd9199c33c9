/*
 * Tests pixel layout arithmetic, logging and folder lookup. The layout test runs each row of a
 * table through the stride, size and padding functions, so that they are also checked against each
 * other. The log sink and the environment belong to the whole process, so the tests that change
 * them take their own sink and variable away again.
 */
#include <kavrel/base/folders.h>
#include <kavrel/base/log.h>
#include <kavrel/base/pixelarithmetic.h>

#include <cstdlib>

#include "support/errors.h"
#include "support/logcapture.h"

namespace Kavrel::Test {
namespace {

TEST(PixelArithmetic, GivesStrideAndSizeOfEveryKindOfLayout) {
    // A value that none of the strides in the table has, which shows whether ComputeStride left
    // its output alone.
    constexpr std::size_t kUntouched = 999;
    // A row of 3 Mono12p pixels has 36 bits. Without padding the rows follow each other bit by
    // bit, so 3 rows take 108 bits, or 14 bytes. With a padding of 2, each row is first rounded up
    // to 5 bytes, which gives a stride of 7 and a size of 21.
    const struct {
        EPixelType type;
        std::uint32_t width, height;
        std::size_t padding;
        bool byteAligned;
        std::size_t stride, size;
    } cases[] = {
        {Mono8, 0, 0, 0, true, 0, 0},
        {RGB16, 5, 2, 3, true, 33, 66},
        {Mono12p, 4, 3, 1, true, 7, 21},
        {Mono12p, 3, 3, 0, false, kUntouched, 14},
        {Mono12p, 3, 3, 2, false, 7, 21},
        {Mono1LsbPacked, 10, 3, 0, false, kUntouched, 4},
        {RGB12V1Packed, 1, 2, 0, false, kUntouched, 9},
        {RGB16_Planar, 3, 2, 1, true, 7, 42},
        {YCbCr422_8_Planar, 4, 2, 1, true, 5, 10 + 2 * 6},
        {YCbCr420_8_Planar, 5, 3, 0, true, 5, 15 + 2 * 6},
        {YCbCr422_8_YY_CbCr_Semiplanar, 5, 3, 2, true, 7, 21 + 21},
        {YCbCr420_8_YY_CbCr_Semiplanar, 5, 3, 0, true, 5, 15 + 10},
        {BGRa8, 0xFFFFFFFF, 16, 0, true, 0x3FFFFFFFC, 0x3FFFFFFFC0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        std::size_t stride = kUntouched;
        // A false result does not imply an untouched stride: Mono12p with width 3 and padding 2
        // expects false together with a stride of 7.
        EXPECT_EQ(ComputeStride(stride, c.type, c.width, c.padding), c.byteAligned);
        EXPECT_EQ(stride, c.stride);
        EXPECT_EQ(ComputeBufferSize(c.type, c.width, c.height, c.padding), c.size);
        // Only a row with a stride can be turned back into its padding.
        if (c.stride != kUntouched) {
            EXPECT_EQ(ComputePaddingX(c.stride, c.type, c.width), c.padding);
        }
    }
}

TEST(PixelArithmetic, RefusesSizesThatOverflow) {
    // 2 + (SIZE_MAX - 1) would wrap around to 0.
    EXPECT_THROW(ComputeBufferSize(Mono8, 2, 1, SIZE_MAX - 1), InvalidArgumentException);
    EXPECT_THROW(ComputeBufferSize(RGB8, UINT32_MAX, UINT32_MAX), InvalidArgumentException);
    EXPECT_THROW(ComputeBufferSize(Mono12p, UINT32_MAX, UINT32_MAX), InvalidArgumentException);
    // One plane of SIZE_MAX / 2 bytes fits, but the three together do not.
    EXPECT_THROW(ComputeBufferSize(RGB8_Planar, 0, 1, SIZE_MAX / 2), InvalidArgumentException);
    // Two RGB8 pixels need 6 bytes, more than the stride of 5, so the padding would be negative.
    EXPECT_THROW(ComputePaddingX(5, RGB8, 2), InvalidArgumentException);
}

TEST(Log, WritesWarningsAndErrorsToStandardErrorUnlessThereIsASink) {
    const std::uint32_t category = kvlog::LogGetCatID("a.b");
    EXPECT_NE(kvlog::LogGetCatID("a.c"), category);
    EXPECT_EQ(kvlog::LogGetCatID("a.b"), category);
    const auto logAllLevels = [&] {
        kvlog::LogTrace(category, kvlog::LogLevel_Info, "one");
        kvlog::LogTrace(category, kvlog::LogLevel_Warning, "%s", "two");
        kvlog::LogTrace(category, kvlog::LogLevel_Error, "%d", 3);
    };

    // Capturing starts before the sink is set, so the exact comparison at the end also shows that
    // nothing reached standard error while the sink was there.
    testing::internal::CaptureStderr();
    {
        // Its destructor at the end of the block puts the former sink back, so the second round of
        // messages goes to standard error.
        CLogCapture log;
        logAllLevels();
        EXPECT_THAT(log.Take(), testing::ElementsAre("a.b info: one", "a.b warning: two", "a.b error: 3"));
    }
    logAllLevels();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "a.b: warning: two\na.b: error: 3\n");
}

TEST(Folders, TheEnvironmentOverridesTheLibavFolder) {
    setenv("KAVREL_LIBAV_DIR", "/somewhere", 1);
    EXPECT_STREQ(getKavrelFolderPath(FolderType_Libav), "/somewhere");
    unsetenv("KAVREL_LIBAV_DIR");
    EXPECT_THAT(getKavrelFolderPath(FolderType_Libav), testing::HasSubstr("/lib"));
}

}  // namespace
}  // namespace Kavrel::Test
