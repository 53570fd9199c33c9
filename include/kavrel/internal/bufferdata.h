// The record of a block of pixel memory, which images and grab results share.
#pragma once

#include <kavrel/internal/errors.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace Kavrel {

/// Always held by a std::shared_ptr, whose use count tells an image whether it may write over the block.
class CBufferData {
public:
    CBufferData() = default;
    ~CBufferData() {
        if (!isUserBuffer) {
            delete[] buffer;
        }
    }
    CBufferData(const CBufferData&) = delete;
    CBufferData& operator=(const CBufferData&) = delete;

    /// The bytes allocated, or the size that the owner of an outside block declared.
    std::size_t size = 0;
    std::uint8_t* buffer = nullptr;
    /// The block is someone else's, and is not freed here.
    bool isUserBuffer = false;
    /// Keeps the outside block of a grab result alive.
    std::shared_ptr<void> owner;
};

/// A record for `userBuffer` or, if that is null, for a new uninitialised block.
inline std::shared_ptr<CBufferData> CreateBufferData(std::size_t size, std::uint8_t* userBuffer) {
    try {
        auto record = std::make_shared<CBufferData>();
        record->isUserBuffer = userBuffer != nullptr;
        record->buffer = record->isUserBuffer ? userBuffer : new std::uint8_t[size];
        record->size = size;
        return record;
    } catch (const std::bad_alloc& failure) {
        Throw(InternalError::kOutOfMemory, failure.what());
    }
}

}  // namespace Kavrel
