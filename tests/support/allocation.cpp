/*
 * Makes a chosen allocation fail by replacing the global operator new, and repeats a piece of work
 * with a later failure each time until it runs through. FailEachAllocation sets the shared counter
 * before each run, operator new counts it down, and what is left tells whether the failure was
 * reached.
 */
#include "support/allocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <utility>

#include "support/fulldisk.h"

namespace {

/// The allocation that takes this from 1 to 0 fails.
long allocationsToFailure = 0;

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    // From 2, the first allocation leaves 1 and succeeds, and the second reaches 0 and fails. From
    // 0 the counter goes straight to -1, so allocations outside a run succeed.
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

void FailEachAllocation(const std::function<void()>& work) {
    const auto openFiles = CountOpenFiles();
    for (long number = 1;; ++number) {
        bool thrown = false;
        allocationsToFailure = number;
        try {
            work();
        } catch (const std::exception&) {
            thrown = true;
        }
        // Resetting the counter comes before the assertions, which may allocate themselves. If the
        // work makes two allocations, run 3 leaves 1 and has not failed.
        const bool failed = std::exchange(allocationsToFailure, 0) <= 0;
        // Catches both a failure that the work swallowed and an exception that no failed
        // allocation caused.
        ASSERT_EQ(thrown, failed) << "allocation " << number;
        ASSERT_EQ(CountOpenFiles(), openFiles) << "allocation " << number;
        if (!failed) {
            // Work that allocates nothing would end in run 1 without having tested anything.
            ASSERT_GT(number, 1);
            return;
        }
    }
}

}  // namespace Kavrel::Test
