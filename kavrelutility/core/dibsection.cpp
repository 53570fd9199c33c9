/*
 * Builds GDI bitmaps with the colour table or channel masks that their depth calls for, and reads
 * such a description back from an existing bitmap. Masks and colours share one array behind the
 * header, masks first, and both the copying and the size calculation rely on that layout.
 */
#include "core/dibsection.h"

#include <kavrel/win/kernel.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "core/errors.h"

namespace Kavrel {
namespace {

using namespace Win;

constexpr unsigned kPaletteSize = 256;
constexpr unsigned kMaskCount = 3;
// Red, green, blue, the order in which BI_BITFIELDS expects them. At 16 bits each channel has five
// bits, and the top bit stays unused.
constexpr DWORD kMasks16[kMaskCount] = {0x7C00, 0x03E0, 0x001F};
constexpr DWORD kMasks32[kMaskCount] = {0xFF0000, 0xFF00, 0xFF};

constexpr RGBQUAD Color(BYTE red, BYTE green, BYTE blue) {
    return {blue, green, red, 0};
}

constexpr RGBQUAD kSixteenColors[] = {
    Color(0, 0, 0),       Color(0, 0, 128),   Color(0, 128, 0),   Color(0, 128, 128),
    Color(128, 0, 0),     Color(128, 0, 128), Color(128, 128, 0), Color(192, 192, 192),
    Color(128, 128, 128), Color(0, 0, 255),   Color(0, 255, 0),   Color(0, 255, 255),
    Color(255, 0, 0),     Color(255, 0, 255), Color(255, 255, 0), Color(255, 255, 255),
};

/// Takes over a GDI handle whose creation can only fail for lack of memory.
template <class Object, class Delete>
auto Own(Object* handle, Delete deleteHandle) {
    if (handle == nullptr) {
        throw std::bad_alloc();
    }
    return std::unique_ptr<Object, Delete>(handle, deleteHandle);
}

void FillWithDefaultPalette(RGBQUAD* colors) {
    const auto palette = Own(CreateDefaultPalette(), DeleteObject);
    PALETTEENTRY entries[kPaletteSize]{};
    GetPaletteEntries(palette.get(), 0, kPaletteSize, entries);
    std::transform(std::begin(entries), std::end(entries), colors,
                   [](PALETTEENTRY entry) { return Color(entry.peRed, entry.peGreen, entry.peBlue); });
}

void FillWithGreys(RGBQUAD* colors) {
    for (unsigned i = 0; i < kPaletteSize; ++i) {
        const auto grey = static_cast<BYTE>(i);
        colors[i] = Color(grey, grey, grey);
    }
}

void SetColorsOrMasks(BITMAPINFO& info, bool grayPalette) {
    BITMAPINFOHEADER& header = info.bmiHeader;
    if (header.biBitCount == 1) {
        // Entry 0 is already black, because `CreateDibSection` zeroes the structure.
        info.bmiColors[1] = Color(255, 255, 255);
    } else if (header.biBitCount == 4) {
        std::copy(std::begin(kSixteenColors), std::end(kSixteenColors), info.bmiColors);
        header.biClrUsed = std::size(kSixteenColors);
    } else if (header.biBitCount == 8) {
        (grayPalette ? FillWithGreys : FillWithDefaultPalette)(info.bmiColors);
        header.biClrUsed = kPaletteSize;
    } else if (header.biBitCount == 16 || header.biBitCount == 32) {
        // Both mask arrays have the same size, so the size of one serves for either. The masks lie
        // where the colours would start, which the compression value below tells GDI.
        std::memcpy(info.bmiColors, header.biBitCount == 16 ? kMasks16 : kMasks32, sizeof kMasks32);
        header.biCompression = BI_BITFIELDS;
    }
}

}  // namespace

HBITMAP CreateDibSection(int width, int height, std::uint16_t bitCount, bool grayPalette) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitCount;
    info.bmiHeader.biCompression = BI_RGB;
    SetColorsOrMasks(info, grayPalette);

    HBITMAP bitmap = CreateDIBSection(&info, nullptr);
    if (bitmap == nullptr) {
        Throw(CoreError::kDibSectionFailed, GetLastError());
    }
    return bitmap;
}

BITMAPINFO CopyBitmapInfo(HBITMAP bitmap) {
    DIBSECTION section{};
    // Only a DIB section fills the header part. For another bitmap GDI delivers just the BITMAP
    // part, and the header stays zero.
    GetObject(bitmap, sizeof section, &section);

    BITMAPINFO info{};
    info.bmiHeader = section.dsBmih;
    RGBQUAD* colors = info.bmiColors;
    if (section.dsBmih.biCompression == BI_BITFIELDS) {
        std::memcpy(colors, section.dsBitfields, sizeof section.dsBitfields);
        // The colours move behind the three masks, so `bmiColors` needs room for 3 + 256 = 259
        // entries.
        colors += kMaskCount;
    }
    const unsigned bits = section.dsBm.bmPlanes * section.dsBm.bmBitsPixel;
    if (bits > 8) {
        FillWithDefaultPalette(colors);
        info.bmiHeader.biClrUsed = kPaletteSize;
        return info;
    }
    const auto context = Own(CreateCompatibleDC(nullptr), DeleteDC);
    // `GetDIBColorTable` reads from the bitmap selected into the context, so the selection must
    // come first. GDI refuses it while the bitmap is selected into another context.
    SelectObject(context.get(), bitmap);
    GetDIBColorTable(context.get(), 0, 1U << bits, colors);
    return info;
}

// Up to 8 bits, a `biClrUsed` of 0 means a full table: at 8 bits 256 entries, or 1024 bytes. A
// 32-bit header with masks and no colours gives 3 * 4 = 12 bytes.
std::size_t GetColorTableSize(const BITMAPINFOHEADER* header) {
    std::size_t entries = header->biClrUsed;
    const unsigned bits = unsigned{header->biPlanes} * header->biBitCount;
    if (entries == 0 && bits <= 8) {
        entries = std::size_t{1} << bits;
    }
    return sizeof(RGBQUAD) * (entries + (header->biCompression == BI_BITFIELDS ? kMaskCount : 0));
}

HPALETTE CreateDefaultPalette() {
    constexpr WORD kPaletteVersion = 0x300;
    LOGPALETTE palette{kPaletteVersion, kPaletteSize, {}};
    for (unsigned i = 0; i < kPaletteSize; ++i) {
        // Red runs fastest, then green, then blue. Entry 100 has 100 % 8 = 4, 12 % 8 = 4 and 100 /
        // 64 = 1, which makes red 128, green 128 and blue 64.
        palette.palPalEntry[i] = {static_cast<BYTE>(32 * (i % 8)), static_cast<BYTE>(32 * (i / 8 % 8)),
                                  static_cast<BYTE>(64 * (i / 64)), 0};
    }
    return CreatePalette(&palette);
}

}  // namespace Kavrel
