// A program of its own, because it replaces operator new.

#include <cstdlib>
#include <new>
#include <utility>

#include "files/imagefiles.h"
#include "support/fulldisk.h"

namespace {

/// The allocation that takes this from 1 to 0 fails.
long allocationsToFailure = 0;

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    void* memory = --allocationsToFailure != 0 ? std::malloc(size) : nullptr;
    return memory != nullptr ? memory : throw std::bad_alloc();
}

[[gnu::noinline]] void* operator new[](std::size_t size) {
    return operator new(size);
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    operator delete(memory);
}

void operator delete[](void* memory) noexcept {
    operator delete(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    operator delete(memory);
}

namespace Kavrel::Test {
namespace {

/// Lets each allocation of the work fail in turn. Leaked memory is left for the sanitizer to find.
template <class Work>
void FailEachAllocation(const Work& work) {
    const auto openFiles = CountOpenFiles();
    for (long number = 1;; ++number) {
        bool thrown = false;
        allocationsToFailure = number;
        try {
            work();
        } catch (const std::exception&) {
            thrown = true;
        }
        const bool failed = std::exchange(allocationsToFailure, 0) <= 0;
        ASSERT_EQ(thrown, failed) << "allocation " << number;
        ASSERT_EQ(CountOpenFiles(), openFiles) << "allocation " << number;
        if (!failed) {
            ASSERT_GT(number, 1);
            return;
        }
    }
}

TEST_F(ImageFiles, AFailedAllocationEndsInAnException) {
    const CKavrelImage image = RandomImage(Mono8, 200, 200);
    const GenICam::gcstring path = m_folder / "file";
    FailEachAllocation([&] { image.Save(ImageFileFormat_Raw, path); });
    for (const auto format : {ImageFileFormat_Bmp, ImageFileFormat_Tiff, ImageFileFormat_Jpeg, ImageFileFormat_Png}) {
        FailEachAllocation([&] { image.Save(format, path); });
        FailEachAllocation([&] { CKavrelImage().Load(path); });
    }
}

}  // namespace
}  // namespace Kavrel::Test
