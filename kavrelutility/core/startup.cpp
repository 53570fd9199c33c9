/*
 * Puts a delay-load hook in place when this library is loaded, and keeps the hook that it
 * displaces for the notifications it does not handle itself.
 */
#include "core/startup.h"

#include <kavrel/win/kernel.h>

#include "core/text.h"

namespace Kavrel {
namespace {

// Constant initialization ensures that no later initializer overwrites what InstallDelayLoadHook
// has stored.
constinit Win::DelayLoadHook previousHook = nullptr;

[[gnu::constructor]] void InstallDelayLoadHook() {
    previousHook = Win::__pfnDliNotifyHook2.exchange(DelayLoadNotifyHook);
}

Win::HMODULE LoadBesideThisLibrary(const char* name) {
    if (*name == '/') {
        return Win::LoadLibraryW(ToWideName(name).c_str());
    }
    // The address of a variable in this library identifies the module whose folder is wanted.
    const std::u16string folder = Win::GetModuleFolder(&previousHook);
    return folder.empty() ? nullptr : Win::LoadLibraryW((folder + u'/' + ToWideName(name)).c_str());
}

}  // namespace

void* DelayLoadNotifyHook(unsigned notification, const Win::DelayLoadInfo* info) {
    if (notification == Win::dliNotePreLoadLibrary) {
        return LoadBesideThisLibrary(info->szDll);
    }
    return previousHook != nullptr ? previousHook(notification, info) : nullptr;
}

}  // namespace Kavrel
