#include <kavrel/win/kernel.h>

#include <kavrel/win/unicode.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>

namespace Kavrel::Win {
namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

constexpr struct {
    DWORD code;
    const char16_t* text;
} kErrorTexts[] = {
    {ERROR_MOD_NOT_FOUND, u"The library cannot be loaded.\n"},
    {ERROR_PROC_NOT_FOUND, u"The library has no such entry point.\n"},
};

}  // namespace

DWORD GetLastError() {
    return lastError;
}

void SetLastError(DWORD code) {
    lastError = code;
}

std::u16string FormatMessageW(DWORD code) {
    const auto* entry = std::find_if(std::begin(kErrorTexts), std::end(kErrorTexts),
                                     [code](const auto& candidate) { return candidate.code == code; });
    return entry != std::end(kErrorTexts) ? entry->text : u"";
}

FILETIME GetSystemTimeAsFileTime() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    constexpr Ticks kFrom1601To1970 = std::chrono::seconds(11'644'473'600);
    const Ticks since1970 = std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    const std::int64_t ticks = (kFrom1601To1970 + since1970).count();
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

HMODULE LoadLibraryW(const char16_t* name) {
    // Many libraries never free what their start-up allocates, libav's dependencies among them. Unmapped, they would
    // lose that memory at every load.
    constexpr int kMode = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
    // To dlopen, the empty name is the program itself.
    void* module = *name != u'\0' ? dlopen(ToNativeName(name).c_str(), kMode) : nullptr;
    if (module == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
    }
    return static_cast<HMODULE>(module);
}

void FreeLibrary(HMODULE module) {
    dlclose(module);
}

void* GetProcAddress(HMODULE module, const char* name) {
    void* address = dlsym(module, name);
    if (address == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
    }
    return address;
}

std::u16string GetModuleFolder(const void* address) {
    Dl_info info{};
    link_map* module = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0) {
        return {};
    }
    if (*module->l_name == '\0') {
        std::error_code ignored;
        return FromNativeName(std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().c_str());
    }
    // The module's name may be relative to a former working folder; its origin was made absolute when it was loaded.
    char origin[2 * PATH_MAX];
    return dlinfo(module, RTLD_DI_ORIGIN, origin) == 0 ? FromNativeName(origin) : std::u16string();
}

SYSTEM_INFO GetSystemInfo() {
    return {static_cast<DWORD>(std::max(sysconf(_SC_NPROCESSORS_ONLN), 1L))};
}

}  // namespace Kavrel::Win
