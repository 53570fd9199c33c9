// The AVI container: headers, samples that go straight to the disk, and an index at the end.
#pragma once

#include <kavrel/win/avifile.h>
#include <kavrel/win/descriptor.h>
#include <kavrel/win/kernel.h>

#include <cstdint>
#include <span>
#include <vector>

#include "avifile/riff.h"

namespace Kavrel::Win {

/// A failed result, with its cause for GetLastError.
inline HRESULT Fail(HRESULT result, DWORD cause) {
    SetLastError(cause);
    return result;
}

class CAviFile {
public:
    explicit CAviFile(const char16_t* name);
    ~CAviFile();
    CAviFile(const CAviFile&) = delete;
    CAviFile& operator=(const CAviFile&) = delete;

    bool IsOpen() const { return m_file.IsOpen(); }

    void SetRate(const AVISTREAMINFOW& info);
    /// Writes the headers. `colors` are those that follow the format's header.
    HRESULT SetFormat(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> colors);
    HRESULT WriteSample(DWORD sample, std::span<const BYTE> data, DWORD flags);
    HRESULT Close() noexcept;

private:
    bool HasFormat() const { return m_end != 0; }
    std::uint64_t GetSampleListOffset() const { return sizeof m_headers + m_headers.formatChunk.size; }

    bool HasRoom(std::uint64_t samples, std::uint64_t dataSize) const;
    bool AppendSample(std::span<const BYTE> data, DWORD flags);
    bool AppendChunk(DWORD id, std::span<const std::byte> data);
    bool WriteHeaders(std::uint64_t samplesEnd);
    bool Complete();
    bool WriteAt(std::uint64_t offset, std::span<const std::byte> bytes);

    CDescriptor m_file;
    SFileHeaders m_headers;
    DWORD m_sampleId = 0;
    std::vector<SIndexEntry> m_index;
    /// Behind the last whole chunk. After a failed write, the start of another may lie there.
    std::uint64_t m_end = 0;
    bool m_writeFailed = false;
};

}  // namespace Kavrel::Win
