/*
 * Lets code that wants an IStream read a block of memory. Read and Seek share one position, which
 * stays between 0 and the size of the block.
 */
#include "files/readonlystream.h"

#include <algorithm>

namespace Kavrel {

using namespace Win;

CSimpleReadOnlyIStream::CSimpleReadOnlyIStream(const void* block, std::size_t size)
    : m_block(static_cast<const std::uint8_t*>(block)), m_size(size), m_created(GetSystemTimeAsFileTime()) {}

HRESULT CSimpleReadOnlyIStream::QueryInterface(IID id, void** object) {
    if (object == nullptr) {
        return E_INVALIDARG;
    }
    if (id != IID_IUnknown && id != IID_ISequentialStream && id != IID_IStream) {
        return E_NOINTERFACE;
    }
    *object = static_cast<IStream*>(this);
    AddRef();
    return S_OK;
}

HRESULT CSimpleReadOnlyIStream::Read(void* buffer, std::size_t count, std::size_t* bytesRead) {
    // The difference cannot wrap, because Seek refuses positions beyond the end. At the end, 0
    // bytes are read with S_OK.
    count = std::min(count, m_size - m_position);
    std::copy_n(m_block + m_position, count, static_cast<std::uint8_t*>(buffer));
    m_position += count;
    if (bytesRead != nullptr) {
        *bytesRead = count;
    }
    return S_OK;
}

HRESULT CSimpleReadOnlyIStream::Seek(std::int64_t move, DWORD origin, std::uint64_t* newPosition) {
    if (origin != STREAM_SEEK_SET && origin != STREAM_SEEK_CUR && origin != STREAM_SEEK_END) {
        return E_INVALIDARG;
    }
    // The order is that of the STREAM_SEEK values 0, 1 and 2.
    const std::size_t origins[] = {0, m_position, m_size};
    std::size_t target = 0;
    // A target below 0 counts as overflow. In a block of 10 bytes, -3 from the end gives 7, while
    // -11 is refused and the position stays.
    if (__builtin_add_overflow(origins[origin], move, &target) || target > m_size) {
        return STG_E_INVALIDFUNCTION;
    }
    m_position = target;
    if (newPosition != nullptr) {
        *newPosition = target;
    }
    return S_OK;
}

HRESULT CSimpleReadOnlyIStream::Stat(STATSTG* status, DWORD flags) {
    if (status == nullptr) {
        return STG_E_INVALIDPOINTER;
    }
    if (flags != STATFLAG_NONAME) {
        return STG_E_INVALIDFLAG;
    }
    *status = {nullptr, STGTY_LOCKBYTES, m_size, m_created, m_created, m_created, STGM_SHARE_EXCLUSIVE, 0};
    return S_OK;
}

}  // namespace Kavrel
