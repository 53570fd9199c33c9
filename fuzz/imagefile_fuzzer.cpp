// Any bytes as an image file, and as an image in memory.

#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "support.h"

using namespace Kavrel;
using namespace Kavrel::Fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int file = memfd_create("image", 0);
    Require(ftruncate(file, 0) == 0 && pwrite(file, data, size, 0) == static_cast<ssize_t>(size));

    CKavrelImage fromFile;
    const bool fileLoads = Try([&] { fromFile.Load("/proc/self/fd/" + std::to_string(file)); });
    CKavrelBitmapImage fromMemory;
    if (Try([&] { CImagePersistence::LoadFromMemory(data, size, fromMemory); })) {
        Require(fileLoads && fromFile.GetPixelType() == fromMemory.GetPixelType());
        const std::uint32_t x = fromMemory.GetWidth() - 1;
        const std::uint32_t y = fromMemory.GetHeight() - 1;
        Require(fromFile.GetPixelData(x, y).Data[0] == fromMemory.GetPixelData(x, y).Data[0]);
    }
    return 0;
}
