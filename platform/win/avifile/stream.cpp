/*
 * Checks the format of incoming bitmaps, remembers it, and turns each sample into the bytes that
 * go to the file. SetFormat has to succeed before Write, because Write measures a bitmap and finds
 * its lines by the header kept there. QueryFormat and SetFormat share ReadFormat, so both give the
 * same verdict on a format.
 */
#include "avifile/stream.h"

#include <kavrel/win/jpegencoder.h>

#include <cstdlib>
#include <cstring>

#include "avifile/container.h"

namespace Kavrel::Win {
namespace {

constexpr DWORD kStandardMasks[] = {0xFF0000, 0xFF00, 0xFF};
constexpr LONG kMaxJpegSide = 65500;

// With BI_BITFIELDS the masks lie where the colours would, so the first three colour entries are
// compared as raw bytes. The count is checked first, so that a format cut off after its header is
// not read past its end.
bool HasStandardMasks(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> colors) {
    return header.biCompression == BI_BITFIELDS && header.biBitCount == 32 &&
           colors.size() >= std::size(kStandardMasks) &&
           std::memcmp(colors.data(), kStandardMasks, sizeof kStandardMasks) == 0;
}

std::size_t GetBitmapSize(const BITMAPINFOHEADER& header) {
    return GetDibStride(header.biWidth, header.biBitCount) * std::abs(header.biHeight);
}

// The first line returned is the top one. Positive heights store the bottom line first, so the
// start moves to the last stored line and the stride turns negative: 3 lines of 8 bytes start at
// offset 16 and step by -8.
SPixelLines GetLines(const BITMAPINFOHEADER& header, const BYTE* bits) {
    const auto stride = static_cast<std::ptrdiff_t>(GetDibStride(header.biWidth, header.biBitCount));
    const auto width = static_cast<DWORD>(header.biWidth);
    const auto height = static_cast<DWORD>(std::abs(header.biHeight));
    if (header.biHeight < 0) {
        return {bits, stride, width, height, header.biBitCount};
    }
    return {bits + stride * (height - 1), -stride, width, height, header.biBitCount};
}

/// The header and colours of bitmaps that a stream takes, or the refusal of any others.
HRESULT ReadFormat(const BITMAPINFO& format, std::size_t size, bool jpeg, BITMAPINFOHEADER& header,
                   std::span<const RGBQUAD>& colors) {
    header = format.bmiHeader;
    if (size < sizeof header || size > sizeof format) {
        return Fail(AVIERR_BADPARAM, ERROR_INVALID_PARAMETER);
    }
    // The number of colours comes from the size passed in, not from biClrUsed: 52 bytes less the
    // 40 of the header leave 12, which is 3 entries.
    colors = {format.bmiColors, (size - sizeof header) / sizeof(RGBQUAD)};
    if (HasStandardMasks(header, colors)) {
        // It means the same, and players that take BI_BITFIELDS for a codec show it properly.
        header.biCompression = BI_RGB;
        // The masks must go along with BI_BITFIELDS, or they would be passed on as the first three
        // colours.
        colors = colors.subspan(std::size(kStandardMasks));
    }
    if (header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight == 0) {
        return Fail(AVIERR_BADFORMAT, ERROR_INVALID_PARAMETER);
    }
    if (jpeg && (header.biWidth > kMaxJpegSide || std::abs(header.biHeight) > kMaxJpegSide)) {
        return Fail(AVIERR_BADFORMAT, ERROR_INVALID_PARAMETER);
    }
    return AVIERR_OK;
}

BITMAPINFOHEADER ToJpegHeader(BITMAPINFOHEADER header) {
    // A JPEG image is always top-down, and players take a negative height as a request to flip it.
    header.biHeight = std::abs(header.biHeight);
    header.biCompression = kMotionJpeg;
    header.biBitCount = 24;
    header.biClrUsed = 0;
    return header;
}

}  // namespace

HRESULT CAviStream::QueryFormat(const BITMAPINFO& format, std::size_t size, bool compressed) {
    BITMAPINFOHEADER header{};
    std::span<const RGBQUAD> colors;
    return ReadFormat(format, size, compressed, header, colors);
}

// The file gets the header of what is stored, but m_header keeps that of the incoming bitmaps,
// whose depth and sign of height Write still needs. It changes only once the file has accepted the
// format.
HRESULT CAviStream::SetFormat(const BITMAPINFO& format, std::size_t size) {
    BITMAPINFOHEADER header{};
    std::span<const RGBQUAD> colors;
    HRESULT result = ReadFormat(format, size, m_jpegQuality.has_value(), header, colors);
    if (result == AVIERR_OK) {
        result = m_jpegQuality ? m_file.SetFormat(ToJpegHeader(header), {}) : m_file.SetFormat(header, colors);
    }
    if (result == AVIERR_OK) {
        m_header = header;
    }
    return result;
}

HRESULT CAviStream::Write(DWORD sample, std::span<const BYTE> bitmap, DWORD flags, DWORD& bytesWritten) {
    // Before a format is set, m_header is all zeros and the expected size is 0, so an empty bitmap
    // has to be refused by a test of its own.
    if (bitmap.empty() || bitmap.size() != GetBitmapSize(m_header)) {
        return Fail(AVIERR_BADPARAM, ERROR_INVALID_PARAMETER);
    }
    // The sides were checked with the format, so only memory can fail.
    if (m_jpegQuality && !EncodeJpeg(GetLines(m_header, bitmap.data()), *m_jpegQuality, m_jpeg)) {
        return Fail(AVIERR_COMPRESSOR, ERROR_NOT_ENOUGH_MEMORY);
    }
    // The span only views m_jpeg or the caller's bitmap. The next call to EncodeJpeg overwrites
    // m_jpeg.
    const std::span<const BYTE> data = m_jpegQuality ? m_jpeg : bitmap;
    const HRESULT result = m_file.WriteSample(sample, data, flags);
    if (result == AVIERR_OK) {
        bytesWritten = static_cast<DWORD>(data.size());
    }
    return result;
}

}  // namespace Kavrel::Win
