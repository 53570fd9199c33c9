/*
 * Creates one DIB section for each listed depth, copies its header and colour area back out, and
 * compares them with fixed expectations. The bitmap is deleted before the checks, which therefore
 * work on the copy alone.
 */
#include "core/dibsection.h"

#include <cstring>

#include "support/errors.h"

namespace Kavrel::Test {
namespace {

TEST(DibSection, CarriesTheColoursOrMasksOfItsDepth) {
    // 1036 bytes are three four-byte masks and 256 four-byte colours, so entries 0 to 2 are masks
    // and 3 + 255 is the last colour. Without grey, index 9 is 00 001 001 in binary: blue 0, green
    // 1 and red 1, each of the latter times 32, which makes 0x202000.
    const struct {
        std::uint16_t bits;
        bool grey;
        Win::DWORD compression, colorsUsed;
        std::size_t tableSize, entry;
        std::uint32_t rgbOrMask;
    } cases[] = {
        {1, true, Win::BI_RGB, 0, 8, 1, 0xFFFFFF},
        {4, false, Win::BI_RGB, 16, 64, 9, 0x0000FF},
        {8, true, Win::BI_RGB, 256, 1024, 200, 0xC8C8C8},
        {8, false, Win::BI_RGB, 256, 1024, 255, 0xE0E0C0},
        {16, false, Win::BI_BITFIELDS, 256, 1036, 0, 0x7C00},
        {24, false, Win::BI_RGB, 256, 1024, 9, 0x202000},
        {32, false, Win::BI_BITFIELDS, 256, 1036, 1, 0xFF00},
        {32, false, Win::BI_BITFIELDS, 256, 1036, 3 + 255, 0xE0E0C0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Win::HBITMAP bitmap = CreateDibSection(5, -3, c.bits, c.grey);
        const Win::BITMAPINFO info = CopyBitmapInfo(bitmap);
        EXPECT_TRUE(Win::DeleteObject(bitmap));

        std::uint32_t entry = 0;
        std::memcpy(&entry, &info.bmiColors[c.entry], sizeof entry);
        EXPECT_EQ(entry, c.rgbOrMask);
        EXPECT_EQ(info.bmiHeader.biCompression, c.compression);
        EXPECT_EQ(info.bmiHeader.biClrUsed, c.colorsUsed);
        EXPECT_EQ(GetColorTableSize(&info.bmiHeader), c.tableSize);
    }
    // 87 is ERROR_INVALID_PARAMETER, here for the width of zero.
    EXPECT_THAT([] { CreateDibSection(0, 3, 8, true); },
                Raises<RuntimeException>("dibsection", 190, "CreateDIBSection failed. Last error is 87."));
}

}  // namespace
}  // namespace Kavrel::Test
