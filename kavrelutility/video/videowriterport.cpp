// The registers behind the video writer's node map, and the operations that change them.

#include <bit>
#include <cstring>

#include "video/errors.h"
#include "video/videowriterimpl.h"

namespace Kavrel {
namespace {

using GenICam::AutoLock;

// These have to agree with the register addresses that the node map's description uses.
constexpr std::int64_t kFlagsAddress = 0x100;
constexpr std::int64_t kFrameCountAddress = 0x200;
constexpr std::int64_t kBytesWrittenAddress = 0x300;

static_assert(std::endian::native == std::endian::little, "the registers are served as they lie in memory");

}  // namespace

void CVideoWriterImpl::Read(void* buffer, std::int64_t address, std::int64_t length) {
    // Address and length must both match, so a register is read whole or not at all: 4 bytes at
    // 0x200 are refused, because the frame count has 8.
    const auto serve = [&](std::int64_t registerAddress, auto value) {
        const bool matches = address == registerAddress && length == sizeof value;
        if (matches) {
            std::memcpy(buffer, &value, sizeof value);
        }
        return matches;
    };
    if (!serve(kFlagsAddress, std::uint32_t{m_parametersLocked}) && !serve(kFrameCountAddress, m_frameCount) &&
        !serve(kBytesWrittenAddress, m_bytesWritten)) {
        Throw(VideoError::kUnknownRegister, static_cast<std::uint32_t>(address), static_cast<std::int32_t>(length));
    }
}

void CVideoWriterImpl::Write(const void*, std::int64_t, std::int64_t) {
    Throw(VideoError::kPortNotWritable);
}

GenApi::EAccessMode CVideoWriterImpl::GetAccessMode() const {
    return m_parametersLocked ? GenApi::RO : GenApi::RW;
}

void CVideoWriterImpl::SetParametersLocked(bool locked) {
    // The flag changes before the nodes are invalidated, so that a node read again afterwards
    // finds the new value.
    m_parametersLocked = locked;
    m_nodeMap->InvalidateNodes();
}

void CVideoWriterImpl::ResetCounters() {
    // Open calls this with the writer's lock held, so the order is writer first, then node map.
    // Taking them the other way round elsewhere could deadlock.
    const AutoLock lock(m_nodeMap.GetLock());
    m_frameCount = 0;
    m_bytesWritten = 0;
}

void CVideoWriterImpl::IncrementFrameCount() {
    const AutoLock lock(m_nodeMap.GetLock());
    ++m_frameCount;
}

void CVideoWriterImpl::UpdateBytesWritten(const CMp4Encoder& encoder) {
    // The size is fetched before locking, which keeps the node map's lock to a plain store.
    const std::int64_t size = encoder.GetFileSize();
    const AutoLock lock(m_nodeMap.GetLock());
    m_bytesWritten = size;
}

}  // namespace Kavrel
