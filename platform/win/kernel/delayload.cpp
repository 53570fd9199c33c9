/*
 * Finds the address of a library's entry point on demand, asking a process-wide hook first at both
 * steps, the library and the address. The hook is loaded anew for each step, so a replacement in
 * between takes effect at the second.
 */
#include <kavrel/win/delayload.h>

#include <kavrel/win/kernel.h>
#include <kavrel/win/unicode.h>

namespace Kavrel::Win {

// NOLINTNEXTLINE(bugprone-reserved-identifier)
constinit std::atomic<DelayLoadHook> __pfnDliNotifyHook2{nullptr};

namespace {

void* Notify(unsigned notification, const DelayLoadInfo& info) {
    const DelayLoadHook hook = __pfnDliNotifyHook2.load();
    return hook != nullptr ? hook(notification, &info) : nullptr;
}

}  // namespace

void* DelayLoad(const DelayLoadInfo& info) {
    auto* module = static_cast<HMODULE>(Notify(dliNotePreLoadLibrary, info));
    if (module == nullptr) {
        module = LoadLibraryW(FromNativeName(info.szDll).c_str());
    }
    if (module == nullptr) {
        return nullptr;
    }
    // Asked only once there is a module, so the hook cannot supply an address for a library that
    // failed to load.
    void* address = Notify(dliNotePreGetProcAddress, info);
    return address != nullptr ? address : GetProcAddress(module, info.szProcName);
}

}  // namespace Kavrel::Win
