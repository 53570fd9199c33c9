// Tests that use this are programs of their own, with allocation.cpp among their sources: it replaces operator new.
#pragma once

#include <functional>

namespace Kavrel::Test {

/// Lets each allocation of the work fail in turn. Leaked memory is left for the sanitizer to find.
void FailEachAllocation(const std::function<void()>& work);

}  // namespace Kavrel::Test
