// The headers of a BMP file. Like this processor, the format is little-endian.
#pragma once

#include <kavrel/win/gdi.h>

namespace Kavrel::Win {

constexpr DWORD BI_RLE8 = 1;
/// Four masks follow the header.
constexpr DWORD BI_ALPHABITFIELDS = 6;

/// Red, green, blue and alpha, where the bytes of a pixel are blue, green, red and alpha.
constexpr DWORD kPlainMasks[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

struct [[gnu::packed]] BITMAPFILEHEADER {
    char bfType[2];
    DWORD bfSize;
    DWORD bfReserved;
    DWORD bfOffBits;
};

/// The oldest header. All later ones begin with a BITMAPINFOHEADER.
struct BITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};

struct BITMAPV5HEADER {
    BITMAPINFOHEADER info;
    DWORD masks[4];
    DWORD colorSpace;
    DWORD endpointsAndGammas[12];
    DWORD intent;
    DWORD profileAndReserved[3];
};

static_assert(sizeof(BITMAPFILEHEADER) == 14 && sizeof(BITMAPCOREHEADER) == 12 && sizeof(BITMAPV5HEADER) == 124);

}  // namespace Kavrel::Win
