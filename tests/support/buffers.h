#pragma once

#include <kavrel/image.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kavrel::Test {

using Bytes = std::vector<std::uint8_t>;

/// The same bytes for the same seed.
Bytes RandomBytes(std::size_t size, unsigned seed = 1);
/// 0, 1, 2 and so on.
Bytes CountingBytes(std::size_t size);
/// The whole buffer of an image that is no area of interest.
Bytes BytesOf(const IImage& image);

/// A buffer that ends at an unreadable page, so that touching one byte too many crashes in every build.
class CGuardedBuffer {
public:
    explicit CGuardedBuffer(const Bytes& content);
    ~CGuardedBuffer();
    CGuardedBuffer(const CGuardedBuffer&) = delete;
    CGuardedBuffer& operator=(const CGuardedBuffer&) = delete;

    std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    Bytes Content() const { return {m_data, m_data + m_size}; }

private:
    std::size_t m_size;
    std::size_t m_mappingSize;
    std::uint8_t* m_mapping;
    std::uint8_t* m_data;
};

}  // namespace Kavrel::Test
