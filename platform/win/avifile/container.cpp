#include "avifile/container.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace Kavrel::Win {
namespace {

/// Sizes and offsets in the file have 32 bits.
constexpr std::uint64_t kMaxFileSize = std::uint64_t{1} << 32;
constexpr std::uint64_t kMicrosecondsPerSecond = 1'000'000;

template <class Record>
std::span<const std::byte> BytesOf(const Record& record) {
    return std::as_bytes(std::span(&record, 1));
}

template <class Field>
Field Saturate(std::uint64_t value) {
    return static_cast<Field>(std::min<std::uint64_t>(value, std::numeric_limits<Field>::max()));
}

/// The size field of a list that lies between two offsets.
DWORD GetListSize(std::uint64_t begin, std::uint64_t end) {
    return static_cast<DWORD>(end - begin - sizeof(SChunkHeader));
}

}  // namespace

CAviFile::CAviFile(const char16_t* name) : m_file(CDescriptor::CreateUnshared(name)) {}

CAviFile::~CAviFile() {
    Close();
}

void CAviFile::SetRate(const AVISTREAMINFOW& info) {
    m_headers.stream.scale = info.dwScale;
    m_headers.stream.rate = info.dwRate;
    m_headers.main.microsecondsPerFrame =
        Saturate<DWORD>((kMicrosecondsPerSecond * info.dwScale + info.dwRate / 2) / info.dwRate);
}

HRESULT CAviFile::SetFormat(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> colors) {
    if (HasFormat()) {
        return Fail(AVIERR_BADPARAM, ERROR_INVALID_PARAMETER);
    }
    m_sampleId = header.biCompression == BI_RGB ? FourCc("00db") : FourCc("00dc");
    m_headers.main.width = header.biWidth;
    m_headers.main.height = std::abs(header.biHeight);
    m_headers.stream.handler = header.biCompression;
    m_headers.stream.right = Saturate<std::int16_t>(m_headers.main.width);
    m_headers.stream.bottom = Saturate<std::int16_t>(m_headers.main.height);
    m_headers.formatChunk.size = static_cast<DWORD>(sizeof header + colors.size_bytes());
    m_headers.headerList.chunk.size = GetListSize(offsetof(SFileHeaders, headerList), GetSampleListOffset());
    m_headers.streamList.chunk.size = GetListSize(offsetof(SFileHeaders, streamList), GetSampleListOffset());

    // Until Close, the lists claim to be as long as any file, so that players find the samples even after a crash.
    m_headers.file.chunk.size = GetListSize(0, kMaxFileSize);
    if (!WriteHeaders(kMaxFileSize) || !WriteAt(sizeof m_headers, BytesOf(header)) ||
        !WriteAt(sizeof m_headers + sizeof header, std::as_bytes(colors))) {
        return AVIERR_FILEWRITE;
    }
    m_end = GetSampleListOffset() + sizeof(SListHeader);
    return AVIERR_OK;
}

HRESULT CAviFile::WriteSample(DWORD sample, std::span<const BYTE> data, DWORD flags) {
    if (!HasFormat() || sample < m_index.size()) {
        return Fail(AVIERR_BADPARAM, ERROR_INVALID_PARAMETER);
    }
    if (!HasRoom(sample - m_index.size() + 1, data.size())) {
        return Fail(AVIERR_FILEWRITE, ERROR_FILE_TOO_LARGE);
    }
    while (m_index.size() < sample) {
        if (!AppendSample({}, 0)) {
            return AVIERR_FILEWRITE;
        }
    }
    return AppendSample(data, flags) ? AVIERR_OK : AVIERR_FILEWRITE;
}

HRESULT CAviFile::Close() noexcept {
    if (!IsOpen()) {
        return AVIERR_OK;
    }
    const bool complete = !HasFormat() || Complete();
    const bool closed = m_file.Close();
    if (!closed) {
        SetLastError(FromErrno(errno));
    }
    return complete && closed ? AVIERR_OK : AVIERR_FILEWRITE;
}

/// Whether the file can take further samples and still be given its index.
bool CAviFile::HasRoom(std::uint64_t samples, std::uint64_t dataSize) const {
    const std::uint64_t chunks = samples * sizeof(SChunkHeader) + dataSize + dataSize % 2;
    const std::uint64_t index = sizeof(SChunkHeader) + (m_index.size() + samples) * sizeof(SIndexEntry);
    return m_end + chunks + index <= kMaxFileSize;
}

bool CAviFile::AppendSample(std::span<const BYTE> data, DWORD flags) {
    const auto offset = static_cast<DWORD>(m_end - GetSampleListOffset() - offsetof(SListHeader, type));
    const auto size = static_cast<DWORD>(data.size());
    // The entry comes first: if there is no memory for it, the file is as it was.
    m_index.push_back({m_sampleId, flags, offset, size});
    if (!AppendChunk(m_sampleId, std::as_bytes(data))) {
        m_index.pop_back();
        return false;
    }
    m_headers.stream.suggestedBufferSize = std::max(m_headers.stream.suggestedBufferSize, size);
    return true;
}

bool CAviFile::AppendChunk(DWORD id, std::span<const std::byte> data) {
    const SChunkHeader header{id, static_cast<DWORD>(data.size())};
    constexpr std::byte kPadding[1] = {};
    const std::span<const std::byte> pieces[] = {BytesOf(header), data, {kPadding, data.size() % 2}};

    std::uint64_t end = m_end;
    for (const std::span<const std::byte> piece : pieces) {
        if (!WriteAt(end, piece)) {
            return false;
        }
        end += piece.size();
    }
    m_end = end;
    return true;
}

bool CAviFile::WriteHeaders(std::uint64_t samplesEnd) {
    const SListHeader sampleList{{FourCc("LIST"), GetListSize(GetSampleListOffset(), samplesEnd)}, FourCc("movi")};
    return WriteAt(0, BytesOf(m_headers)) && WriteAt(GetSampleListOffset(), BytesOf(sampleList));
}

/// A full disk may have no room for the index. The headers need none, and with them the file still plays.
bool CAviFile::Complete() {
    const std::uint64_t samplesEnd = m_end;
    const bool indexed = AppendChunk(FourCc("idx1"), std::as_bytes(std::span(m_index)));
    const bool trimmed = !m_writeFailed || m_file.Truncate(m_end);
    if (!trimmed) {
        SetLastError(FromErrno(errno));
    }

    m_headers.file.chunk.size = GetListSize(0, m_end);
    m_headers.main.flags = indexed ? SMainHeader::kHasIndex : 0;
    m_headers.main.totalFrames = m_headers.stream.length = static_cast<DWORD>(m_index.size());
    m_headers.main.suggestedBufferSize = m_headers.stream.suggestedBufferSize;
    return WriteHeaders(samplesEnd) && indexed && trimmed;
}

bool CAviFile::WriteAt(std::uint64_t offset, std::span<const std::byte> bytes) {
    const bool written = m_file.Write(bytes, offset);
    if (!written) {
        SetLastError(FromErrno(errno));
        m_writeFailed = true;
    }
    return written;
}

}  // namespace Kavrel::Win
