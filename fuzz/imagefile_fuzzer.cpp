// Any bytes as an image file, and as an image in memory.

#include <endian.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "support.h"

using namespace Kavrel;
using namespace Kavrel::Fuzz;

namespace {

/// Otherwise nearly every changed PNG would end at its first checksum.
void MendPngChecksums(std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kSignature = 8;
    // Four bytes each for a chunk's length, type and checksum, around its data.
    constexpr std::size_t kChunkFrame = 12;
    if (bytes.empty() || bytes[0] != 0x89) {
        return;
    }
    for (std::size_t at = kSignature; at + kChunkFrame <= bytes.size();) {
        std::uint32_t length = 0;
        std::memcpy(&length, &bytes[at], sizeof length);
        const std::size_t end = at + kChunkFrame + be32toh(length);
        // A chunk that claims more than is there ends the mending, and the bytes from it on stay
        // as they came.
        if (end > bytes.size()) {
            return;
        }
        // The checksum covers type and data, not the length. For a 13-byte header chunk at 8, end
        // is 33: 17 bytes from 12 are summed and the result goes to 29.
        const std::uint32_t checksum = htobe32(static_cast<std::uint32_t>(crc32_z(0, &bytes[at + 4], end - at - 8)));
        std::memcpy(&bytes[end - 4], &checksum, sizeof checksum);
        at = end;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    std::vector<std::uint8_t> bytes(input, input + size);
    MendPngChecksums(bytes);
    const std::uint8_t* data = bytes.data();

    static const int file = memfd_create("image", 0);
    // The file is reused for each input, so without truncation a shorter one would keep the tail
    // of its predecessor.
    Require(ftruncate(file, 0) == 0 && pwrite(file, data, size, 0) == static_cast<ssize_t>(size));

    CKavrelImage fromFile;
    const bool fileLoads = Try([&] { fromFile.Load("/proc/self/fd/" + std::to_string(file)); });
    CKavrelBitmapImage fromMemory;
    if (Try([&] { CImagePersistence::LoadFromMemory(data, size, fromMemory); })) {
        // Checked in one direction: what loads from memory must load from the file with the same
        // type and last pixel.
        Require(fileLoads && fromFile.GetPixelType() == fromMemory.GetPixelType());
        const std::uint32_t x = fromMemory.GetWidth() - 1;
        const std::uint32_t y = fromMemory.GetHeight() - 1;
        Require(fromFile.GetPixelData(x, y).Data[0] == fromMemory.GetPixelData(x, y).Data[0]);
    }
    return 0;
}
