/*
 * Tests bitmaps and device contexts: what a bitmap reports, when an object can be deleted, and use
 * from four threads at once. The tests rest on selection: a bitmap can be in one context at a
 * time, and it can be deleted only when it is in none.
 */
#include <kavrel/win/gdi.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Kavrel::Test {
namespace {

using namespace Win;

HBITMAP MakeBitmap(void** bits = nullptr) {
    // The negative height asks for a bitmap whose top row comes first in memory.
    BITMAPINFO info{{sizeof(BITMAPINFOHEADER), 5, -3, 1, 8, BI_RGB, 0, 0, 0, 0, 0}, {}};
    // The members of RGBQUAD are in the order blue, green, red, so the red of this last color is
    // 3.
    info.bmiColors[255] = {1, 2, 3, 0};
    return CreateDIBSection(&info, bits);
}

TEST(Gdi, DescribesABitmap) {
    void* bits = nullptr;
    HBITMAP bitmap = MakeBitmap(&bits);
    DIBSECTION section{};
    ASSERT_EQ(GetObject(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBm.bmBits, bits);
    // Rows are rounded up to a multiple of 4 bytes: 5 pixels take 8 bytes, and 3 rows take 24.
    EXPECT_EQ(section.dsBm.bmWidthBytes, 8);
    EXPECT_EQ(section.dsBmih.biHeight, 3);
    EXPECT_EQ(section.dsBmih.biSizeImage, 24U);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(GetObject(bitmap, sizeof section, &section), 0);
}

TEST(Gdi, DeletesNeitherASelectedNorAnUnknownBitmap) {
    HBITMAP bitmap = MakeBitmap();
    HDC context = CreateCompatibleDC(nullptr);
    HDC other = CreateCompatibleDC(nullptr);
    HGDIOBJ former = SelectObject(context, bitmap);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);

    RGBQUAD colors[4]{};
    // Four colors are asked for, but the table ends at index 255, so only one is copied.
    EXPECT_EQ(GetDIBColorTable(context, 255, 4, colors), 1U);
    EXPECT_EQ(colors[0].rgbRed, 3);

    EXPECT_EQ(SelectObject(context, former), bitmap);
    EXPECT_NE(SelectObject(other, bitmap), nullptr);
    // The bitmap is still selected here. Deleting the context releases it, which lets the next
    // line delete the bitmap.
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(context));
    EXPECT_TRUE(DeleteDC(context));
}

TEST(Gdi, ServesSeveralThreads) {
    std::vector<std::jthread> threads(4);
    for (std::jthread& thread : threads) {
        thread = std::jthread([] {
            for (int i = 0; i < 500; ++i) {
                HBITMAP bitmap = MakeBitmap();
                HDC context = CreateCompatibleDC(nullptr);
                // The context has to go first, because the bitmap is selected in it.
                ASSERT_TRUE(SelectObject(context, bitmap) != nullptr && DeleteDC(context) && DeleteObject(bitmap));
            }
        });
    }
}

}  // namespace
}  // namespace Kavrel::Test
