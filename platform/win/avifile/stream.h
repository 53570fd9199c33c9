// The video stream of an AVI file: takes bitmaps, and hands them to the file as they are or as Motion JPEG.
#pragma once

#include <kavrel/win/avifile.h>

#include <optional>
#include <span>
#include <vector>

#include "avifile/riff.h"

namespace Kavrel::Win {

constexpr DWORD kMotionJpeg = FourCc("MJPG");

class CAviStream {
public:
    /// Without a quality, the stream is uncompressed.
    CAviStream(CAviFile& file, std::optional<int> jpegQuality) : m_file(file), m_jpegQuality(jpegQuality) {}

    /// What SetFormat would answer for a stream of that kind, without a file.
    static HRESULT QueryFormat(const BITMAPINFO& format, std::size_t size, bool compressed);

    CAviFile& GetFile() const { return m_file; }

    HRESULT SetFormat(const BITMAPINFO& format, std::size_t size);
    HRESULT Write(DWORD sample, std::span<const BYTE> bitmap, DWORD flags, DWORD& bytesWritten);

private:
    CAviFile& m_file;
    const std::optional<int> m_jpegQuality;
    /// Of the bitmaps that come in.
    BITMAPINFOHEADER m_header{};
    std::vector<BYTE> m_jpeg;
};

}  // namespace Kavrel::Win
