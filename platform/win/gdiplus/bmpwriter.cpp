/*
 * Saves a picture as a BMP file. SaveBmp first checks the size against the limit, then has
 * MakeHeader build the one header from which the pixel offset, the file size and the length of the
 * colour table follow. The parts go out in file order, since CFile only writes forward: file
 * header, bitmap header, greys for an 8-bit picture, then the lines.
 */
#include <kavrel/win/file.h>

#include <algorithm>
#include <cstdint>

#include "gdiplus/bmpformat.h"
#include "gdiplus/formats.h"

namespace Kavrel::Win {
namespace {

constexpr DWORD kGreyCount = 256;
constexpr LONG kPixelsPerMeter = 3780;  // 96 dots per inch
constexpr DWORD LCS_sRGB = 0x73524742;
constexpr DWORD LCS_GM_IMAGES = 4;

/// The file gets the first `info.biSize` bytes of it.
BITMAPV5HEADER MakeHeader(const SPixelLines& lines, std::size_t imageSize) {
    BITMAPV5HEADER header{};
    BITMAPINFOHEADER& info = header.info;
    info.biSize = sizeof info;
    info.biWidth = static_cast<LONG>(lines.width);
    info.biHeight = static_cast<LONG>(lines.height);
    info.biPlanes = 1;
    info.biBitCount = lines.bitCount;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(imageSize);
    info.biXPelsPerMeter = kPixelsPerMeter;
    info.biYPelsPerMeter = kPixelsPerMeter;
    // GetPixelOffset and WriteGreys both rely on this count, so the offset matches what is
    // written. With 8 bits the pixels begin at 14 + 40 + 256 * 4 = 1078, with 24 bits at 54.
    info.biClrUsed = lines.bitCount == 8 ? kGreyCount : 0;

    // Other programs ignore the fourth byte unless a mask names it.
    if (lines.bitCount == 32) {
        info.biSize = sizeof header;
        info.biCompression = BI_BITFIELDS;
        std::copy(std::begin(kPlainMasks), std::end(kPlainMasks), header.masks);
        header.colorSpace = LCS_sRGB;
        header.intent = LCS_GM_IMAGES;
    }
    return header;
}

void WriteGreys(CFile& file, DWORD count) {
    for (DWORD index = 0; index < count; ++index) {
        const auto grey = static_cast<BYTE>(index);
        const RGBQUAD color{grey, grey, grey, 0};
        file.Write(&color, sizeof color);
    }
}

bool WriteLinesBottomUp(CFile& file, const SPixelLines& lines, std::size_t stride) {
    // Lines are padded to a multiple of 4 bytes, so at most 3 are missing: 5 pixels of 24 bits
    // take 15 bytes and one of padding.
    constexpr BYTE kPadding[3] = {};
    for (DWORD y = lines.height; y-- > 0;) {
        if (!file.Write(lines.Line(y), lines.LineBytes()) || !file.Write(kPadding, stride - lines.LineBytes())) {
            return false;
        }
    }
    return true;
}

/// Where the pixels begin, after the headers and the colour table.
std::size_t GetPixelOffset(const BITMAPV5HEADER& header) {
    return sizeof(BITMAPFILEHEADER) + header.info.biSize + header.info.biClrUsed * sizeof(RGBQUAD);
}

}  // namespace

std::uint64_t GetBmpFileSize(const SPixelLines& lines) {
    return GetPixelOffset(MakeHeader(lines, 0)) +
           std::uint64_t{GetDibStride(lines.width, lines.bitCount)} * lines.height;
}

bool SaveBmp(const SPixelLines& lines, const char16_t* name, const EncoderParameters&) {
    // Checked before the file is opened, which would empty it, so a picture that is too large
    // leaves an existing file as it was.
    if (GetBmpFileSize(lines) > kMaxBmpFileSize) {
        return false;
    }
    const std::size_t stride = GetDibStride(lines.width, lines.bitCount);
    const std::size_t imageSize = stride * lines.height;
    const BITMAPV5HEADER header = MakeHeader(lines, imageSize);
    const std::size_t offset = GetPixelOffset(header);
    const BITMAPFILEHEADER fileHeader{
        {'B', 'M'}, static_cast<DWORD>(offset + imageSize), 0, static_cast<DWORD>(offset)};

    CFile file(name, CFile::EMode::Write);
    // The results of the header and colour writes are not looked at here, because Close answers
    // false if anything failed to reach the file.
    file.Write(&fileHeader, sizeof fileHeader);
    file.Write(&header, header.info.biSize);
    WriteGreys(file, header.info.biClrUsed);
    return WriteLinesBottomUp(file, lines, stride) && file.Close();
}

}  // namespace Kavrel::Win
