#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Kavrel::ConverterImpl {

/// Scratch lines for one conversion. They are uninitialised, and each starts on a cache line.
class CLineBuffers {
public:
    CLineBuffers(std::size_t count, std::size_t lineBytes)
        : m_stride(RoundUp(lineBytes)), m_memory(new std::uint8_t[count * m_stride + kAlignment]) {}

    std::uint8_t* operator[](std::size_t index) const {
        const auto address = reinterpret_cast<std::uintptr_t>(m_memory.get());
        return m_memory.get() + (RoundUp(address) - address) + index * m_stride;
    }

private:
    static constexpr std::size_t kAlignment = 64;
    static constexpr std::size_t RoundUp(std::size_t bytes) {
        return (bytes + kAlignment - 1) / kAlignment * kAlignment;
    }

    std::size_t m_stride;
    std::unique_ptr<std::uint8_t[]> m_memory;
};

}  // namespace Kavrel::ConverterImpl
