// Bitmaps in memory (DIB sections), palettes and memory device contexts. Nothing here draws.
//
// Any thread may call these functions. A handle that is unknown or already deleted makes a call fail; it never crashes.
#pragma once

#include <kavrel/gcbase/api.h>
#include <kavrel/win/types.h>

#include <cstddef>

namespace Kavrel::Win {

using HGDIOBJ = void*;
using HBITMAP = struct SBitmapHandle*;
using HPALETTE = struct SPaletteHandle*;
using HDC = struct SDeviceContextHandle*;

constexpr DWORD BI_RGB = 0;
/// Three masks, for red, green and blue, follow the header.
constexpr DWORD BI_BITFIELDS = 3;

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  ///< Negative for top-down lines.
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

/// A header with room for the most that can follow it: three masks, then 256 colours.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[3 + 256];
};

struct BITMAP {
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};

/// Both heights are positive, whatever the line order.
struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[256];
};

/// The bytes from one line of a bitmap to the next: lines are padded to a multiple of four.
constexpr std::size_t GetDibStride(std::size_t width, std::size_t bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

/// A new, zeroed bitmap of 1, 4, 8, 16, 24 or 32 bits a pixel, or null. `bits`, if given, gets its memory.
KAVREL_API HBITMAP CreateDIBSection(const BITMAPINFO* info, void** bits);
KAVREL_API HPALETTE CreatePalette(const LOGPALETTE* palette);
/// Frees a bitmap or a palette. Fails for a bitmap that is selected into a device context.
KAVREL_API bool DeleteObject(HGDIOBJ object);

/// Describes a bitmap as a DIBSECTION or a BITMAP, whichever `size` has room for. Returns the bytes written.
KAVREL_API int GetObject(HGDIOBJ bitmap, int size, void* description);
/// Returns the number of entries copied.
KAVREL_API unsigned GetPaletteEntries(HPALETTE palette, unsigned first, unsigned count, PALETTEENTRY* entries);

/// A memory device context. There is no screen to be compatible with, so the argument is not looked at.
KAVREL_API HDC CreateCompatibleDC(HDC);
/// Also deselects the context's bitmap.
KAVREL_API bool DeleteDC(HDC context);
/// Selects a bitmap and returns the former one; null on failure. A bitmap can be in one context at a time.
KAVREL_API HGDIOBJ SelectObject(HDC context, HGDIOBJ bitmap);
/// Reads the colours of the selected bitmap. Returns the number of entries copied.
KAVREL_API unsigned GetDIBColorTable(HDC context, unsigned first, unsigned count, RGBQUAD* colors);

}  // namespace Kavrel::Win
