/*
 * Stands in for a device by copying register reads and writes from and to a byte vector that tests
 * can fill and compare.
 */
#pragma once

#include <kavrel/genapi/interfaces.h>

#include <algorithm>

#include "support/buffers.h"

namespace Kavrel::Test {

/// A device of plain memory.
struct SMemoryPort : GenApi::IPort {
    GenApi::EAccessMode GetAccessMode() const override { return mode; }
    void Read(void* buffer, std::int64_t address, std::int64_t length) override {
        std::copy_n(memory.begin() + address, length, static_cast<std::uint8_t*>(buffer));
    }
    void Write(const void* buffer, std::int64_t address, std::int64_t length) override {
        // Neither copy looks at mode or at the size of memory, so address and length must stay
        // within the vector.
        std::copy_n(static_cast<const std::uint8_t*>(buffer), length, memory.begin() + address);
    }

    Bytes memory = Bytes(8);
    GenApi::EAccessMode mode = GenApi::RW;
};

}  // namespace Kavrel::Test
