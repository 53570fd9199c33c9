#pragma once

#include <kavrel/win/stream.h>

#include <atomic>

namespace Kavrel {

/// A caller's block of memory as a stream, for one thread to read. It owns nothing, and never deletes itself.
class CSimpleReadOnlyIStream final : public Win::IStream {
public:
    using DWORD = Win::DWORD;
    using HRESULT = Win::HRESULT;

    CSimpleReadOnlyIStream(const void* block, std::size_t size);

    HRESULT QueryInterface(Win::IID id, void** object) override;
    Win::LONG AddRef() override { return ++m_references; }
    Win::LONG Release() override { return --m_references; }

    HRESULT Read(void* buffer, std::size_t count, std::size_t* bytesRead) override;
    /// A target outside the block is refused. Its end is inside.
    HRESULT Seek(std::int64_t move, DWORD origin, std::uint64_t* newPosition) override;
    /// A block has no name, so STATFLAG_NONAME is required.
    HRESULT Stat(Win::STATSTG* status, DWORD flags) override;

    HRESULT Write(const void*, std::size_t, std::size_t*) override { return Win::E_NOTIMPL; }
    HRESULT SetSize(std::uint64_t) override { return Win::E_NOTIMPL; }
    HRESULT CopyTo(IStream*, std::uint64_t, std::uint64_t*, std::uint64_t*) override { return Win::E_NOTIMPL; }
    HRESULT Commit(DWORD) override { return Win::E_NOTIMPL; }
    HRESULT Revert() override { return Win::E_NOTIMPL; }
    HRESULT LockRegion(std::uint64_t, std::uint64_t, DWORD) override { return Win::E_NOTIMPL; }
    HRESULT UnlockRegion(std::uint64_t, std::uint64_t, DWORD) override { return Win::E_NOTIMPL; }
    HRESULT Clone(IStream**) override { return Win::E_NOTIMPL; }

private:
    std::atomic<Win::LONG> m_references = 0;
    const std::uint8_t* m_block;
    std::size_t m_size;
    std::size_t m_position = 0;
    Win::FILETIME m_created;
};

}  // namespace Kavrel
