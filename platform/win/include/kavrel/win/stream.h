// The interface through which GDI+ reads an image that is no file.
#pragma once

#include <kavrel/win/hresult.h>
#include <kavrel/win/kernel.h>

#include <cstddef>
#include <cstdint>

namespace Kavrel::Win {

constexpr auto STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001);
constexpr auto STG_E_INVALIDPOINTER = static_cast<HRESULT>(0x80030009);
constexpr auto STG_E_INVALIDFLAG = static_cast<HRESULT>(0x800300FF);

enum IID : DWORD { IID_IUnknown, IID_ISequentialStream, IID_IStream };

constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

constexpr DWORD STATFLAG_NONAME = 1;
constexpr DWORD STGTY_LOCKBYTES = 3;
constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x10;

struct STATSTG {
    char16_t* pwcsName;
    DWORD type;
    std::uint64_t cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
};

struct IUnknown {
    virtual ~IUnknown() = default;
    virtual HRESULT QueryInterface(IID id, void** object) = 0;
    /// Both return the new count.
    virtual LONG AddRef() = 0;
    virtual LONG Release() = 0;
};

/// Here and in IStream, the pointers that receive a count or a position may be null.
struct ISequentialStream : IUnknown {
    /// Reads fewer bytes at the end of the stream, which is no failure.
    virtual HRESULT Read(void* buffer, std::size_t count, std::size_t* bytesRead) = 0;
    virtual HRESULT Write(const void* buffer, std::size_t count, std::size_t* bytesWritten) = 0;
};

struct IStream : ISequentialStream {
    virtual HRESULT Seek(std::int64_t move, DWORD origin, std::uint64_t* newPosition) = 0;
    virtual HRESULT SetSize(std::uint64_t size) = 0;
    virtual HRESULT CopyTo(IStream* target, std::uint64_t count, std::uint64_t* read, std::uint64_t* written) = 0;
    virtual HRESULT Commit(DWORD flags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT LockRegion(std::uint64_t offset, std::uint64_t count, DWORD lockType) = 0;
    virtual HRESULT UnlockRegion(std::uint64_t offset, std::uint64_t count, DWORD lockType) = 0;
    virtual HRESULT Stat(STATSTG* status, DWORD flags) = 0;
    virtual HRESULT Clone(IStream** copy) = 0;
};

}  // namespace Kavrel::Win
