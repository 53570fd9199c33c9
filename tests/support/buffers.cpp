/*
 * Makes repeatable test bytes and a buffer whose end is guarded by the memory protection of the
 * system. The guarded buffer maps whole pages plus one without access, and pushes the content up
 * against that last page.
 */
#include "support/buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <numeric>
#include <random>

namespace Kavrel::Test {

Bytes RandomBytes(std::size_t size, unsigned seed) {
    std::minstd_rand random(seed);
    Bytes bytes(size);
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<std::uint8_t>(random() >> 16); });
    return bytes;
}

Bytes CountingBytes(std::size_t size) {
    Bytes bytes(size);
    // The bytes wrap around, so 255 is followed by 0.
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

Bytes BytesOf(const IImage& image) {
    const auto* first = static_cast<const std::uint8_t*>(image.GetBuffer());
    return {first, first + image.GetImageSize()};
}

CGuardedBuffer::CGuardedBuffer(const Bytes& content) : m_size(content.size()) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Rounded up to whole pages: with pages of 4096 bytes, 5000 bytes need 8192, and the data
    // starts at offset 3192. Empty content needs none, and the data pointer is then the guard page
    // itself.
    const std::size_t usable = (m_size + page - 1) / page * page;
    m_mappingSize = usable + page;
    void* mapping = mmap(nullptr, m_mappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    m_mapping = static_cast<std::uint8_t*>(mapping);
    if (mapping == MAP_FAILED || mprotect(m_mapping + usable, page, PROT_NONE) != 0) {
        throw std::bad_alloc();
    }
    // The end is what lines up with the page, so the alignment of the start depends on the size.
    m_data = m_mapping + usable - m_size;
    std::copy(content.begin(), content.end(), m_data);
}

CGuardedBuffer::~CGuardedBuffer() {
    munmap(m_mapping, m_mappingSize);
}

}  // namespace Kavrel::Test
