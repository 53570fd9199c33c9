// Binds a library at its first use, and lets a hook decide where it comes from.
#pragma once

#include <atomic>

namespace Kavrel::Win {

/// The library is about to be loaded. A hook that returns a module replaces the load by name.
constexpr unsigned dliNotePreLoadLibrary = 1;
/// The symbol is about to be looked up. A hook that returns an address replaces the lookup.
constexpr unsigned dliNotePreGetProcAddress = 2;

struct DelayLoadInfo {
    const char* szDll;
    const char* szProcName;
};

using DelayLoadHook = void* (*)(unsigned notification, const DelayLoadInfo* info);

// NOLINTNEXTLINE(bugprone-reserved-identifier): the name that the mechanism is known by
extern std::atomic<DelayLoadHook> __pfnDliNotifyHook2;

/// Loads the library, for good, and returns the address of the symbol. Null if either is missing.
void* DelayLoad(const DelayLoadInfo& info);

}  // namespace Kavrel::Win
