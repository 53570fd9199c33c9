/*
 * Copies a line in three parts: ordinary copies up to the first cache line boundary of the output
 * and after the last one, and streaming stores between them. FinishStreaming has to follow the
 * last StreamLine.
 */
#include "converter/kernels/streaming.h"

#include <cstring>

#include "converter/kernels/targets.h"
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "converter/kernels/streaming.cpp"
#include <hwy/cache_control.h>
#include <hwy/foreach_target.h>

#include "converter/kernels/linekernel.h"
#include "converter/kernels/vectors-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {

void StreamLine(std::uint8_t* to, const std::uint8_t* from, std::size_t bytes) {
    // Bytes up to the next boundary: an address 48 past one gives 16. With 200 bytes in all, 128
    // are then streamed and 56 remain as the tail.
    const std::size_t head = HWY_MIN(bytes, (0 - reinterpret_cast<std::uintptr_t>(to)) % kCacheLine);
    const std::size_t tail = (bytes - head) % kCacheLine;
    std::memcpy(to, from, head);
    for (std::size_t i = head; i < bytes - tail; i += kVectorBytes) {
        hn::Stream(hn::LoadU(kBytes, from + i), kBytes, to + i);
    }
    std::memcpy(to + bytes - tail, from + bytes - tail, tail);
}

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Kavrel::ConverterImpl {

HWY_EXPORT(StreamLine);

void StreamLine(std::uint8_t* to, const std::uint8_t* from, std::size_t bytes) {
    HWY_DYNAMIC_DISPATCH(StreamLine)(to, from, bytes);
}

void FinishStreaming() {
    hwy::FlushStream();
}

}  // namespace Kavrel::ConverterImpl
#endif
