/*
 * Carries the process services of Windows over to the C library and the dynamic loader. Calls that
 * fail for want of a library or entry point leave a code in a per-thread variable, which success
 * does not reset. FromErrno only translates and returns, so its caller has to store the code.
 * FormatMessageW then turns a code into text, from a table or, where the code carries an errno,
 * from the system.
 */
#include <kavrel/win/kernel.h>

#include <kavrel/win/unicode.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>

namespace Kavrel::Win {
namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

/// Codes with this bit are no Windows codes. Here they carry an errno.
constexpr DWORD kSystemCode = 0x20000000;

// Several errnos share one code, so the errno cannot be recovered from a translated code.
constexpr struct {
    int error;
    DWORD code;
} kErrnoCodes[] = {
    {ENOENT, ERROR_PATH_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EROFS, ERROR_WRITE_PROTECT},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {ESPIPE, ERROR_SEEK_ON_DEVICE},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ENXIO, ERROR_PIPE_NOT_CONNECTED},
    {EISDIR, ERROR_DIRECTORY_NOT_SUPPORTED},
    {ELOOP, ERROR_CANT_RESOLVE_FILENAME},
};

// Each code that kErrnoCodes can yield needs a row here, or its failure would be shown with an
// empty text. The line break belongs to the text.
constexpr struct {
    DWORD code;
    const char16_t* text;
} kErrorTexts[] = {
    {ERROR_PATH_NOT_FOUND, u"The folder does not exist.\n"},
    {ERROR_TOO_MANY_OPEN_FILES, u"Too many files are open.\n"},
    {ERROR_ACCESS_DENIED, u"Access is denied: the permissions do not allow it.\n"},
    {ERROR_NOT_ENOUGH_MEMORY, u"There is not enough memory.\n"},
    {ERROR_WRITE_PROTECT, u"The file system is read-only.\n"},
    {ERROR_SHARING_VIOLATION, u"Another writer holds the file.\n"},
    {ERROR_INVALID_PARAMETER, u"The parameter is not valid.\n"},
    {ERROR_OPEN_FAILED, u"The file cannot be opened.\n"},
    {ERROR_DISK_FULL, u"The disk is full.\n"},
    {ERROR_MOD_NOT_FOUND, u"The library cannot be loaded.\n"},
    {ERROR_PROC_NOT_FOUND, u"The library has no such entry point.\n"},
    {ERROR_SEEK_ON_DEVICE, u"It is a pipe or a device, which cannot be written at a place of choice.\n"},
    {ERROR_FILENAME_EXCED_RANGE, u"The name is too long.\n"},
    {ERROR_FILE_TOO_LARGE, u"The file would grow past the largest size of its format.\n"},
    {ERROR_PIPE_NOT_CONNECTED, u"It is a pipe that nobody reads, or a device that is not there.\n"},
    {ERROR_DIRECTORY_NOT_SUPPORTED, u"The name is that of a folder.\n"},
    {ERROR_CANT_RESOLVE_FILENAME, u"The name leads through too many symbolic links.\n"},
};

}  // namespace

DWORD GetLastError() {
    return lastError;
}

void SetLastError(DWORD code) {
    lastError = code;
}

DWORD FromErrno(int error) {
    const auto* entry = std::find_if(std::begin(kErrnoCodes), std::end(kErrnoCodes),
                                     [error](const auto& candidate) { return candidate.error == error; });
    // EIO, which is 5 on Linux, has no row and becomes 0x20000005. FormatMessageW strips the bit
    // again and asks the system about 5.
    return entry != std::end(kErrnoCodes) ? entry->code : kSystemCode | static_cast<DWORD>(error);
}

std::u16string FormatMessageW(DWORD code) {
    if ((code & kSystemCode) != 0) {
        char buffer[256];
        // The GNU form, which may return a text of its own in place of the buffer.
        const char* text = strerror_r(static_cast<int>(code & ~kSystemCode), buffer, sizeof buffer);
        return FromNativeName(text) + u".\n";
    }
    const auto* entry = std::find_if(std::begin(kErrorTexts), std::end(kErrorTexts),
                                     [code](const auto& candidate) { return candidate.code == code; });
    // ERROR_SUCCESS has no row either, so it gives the empty text of an unknown code.
    return entry != std::end(kErrorTexts) ? entry->text : u"";
}

FILETIME GetSystemTimeAsFileTime() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // The 369 years from 1601 to 1970 have 89 leap days: 134,774 days of 86,400 seconds each.
    constexpr Ticks kFrom1601To1970 = std::chrono::seconds(11'644'473'600);
    const Ticks since1970 = std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    const std::int64_t ticks = (kFrom1601To1970 + since1970).count();
    // The first cast keeps the low 32 bits. The start of 1970, 116,444,736,000,000,000 ticks,
    // splits into 0x019DB1DE (high) and 0xD53E8000 (low).
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

HMODULE LoadLibraryW(const char16_t* name) {
    // Many libraries never free what their start-up allocates, libav's dependencies among them. Unmapped, they would
    // lose that memory at every load.
    constexpr int kMode = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
    // To dlopen, the empty name is the program itself.
    void* module = *name != u'\0' ? dlopen(ToNativeName(name).c_str(), kMode) : nullptr;
    // Whatever the reason, a missing file or an unresolved symbol, the caller sees this one code.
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
    // A symbol whose value is null counts as missing too.
    if (address == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
    }
    return address;
}

std::u16string GetModuleFolder(const void* address) {
    Dl_info info{};
    link_map* module = nullptr;
    // Zero means that no loaded module contains the address. The link map is requested as well
    // because dlinfo and the test below need it.
    if (dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0) {
        return {};
    }
    // The loader gives the main program an empty name, so its folder comes from the link to its
    // executable. If that cannot be read, the path is empty, and so is the result.
    if (*module->l_name == '\0') {
        std::error_code ignored;
        return FromNativeName(std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().c_str());
    }
    // The module's name may be relative to a former working folder; its origin was made absolute when it was loaded.
    char origin[2 * PATH_MAX];
    return dlinfo(module, RTLD_DI_ORIGIN, origin) == 0 ? FromNativeName(origin) : std::u16string();
}

SYSTEM_INFO GetSystemInfo() {
    // sysconf returns -1 on failure, which the lower bound turns into 1. The count is of
    // processors online, even if the process may run on fewer.
    return {static_cast<DWORD>(std::max(sysconf(_SC_NPROCESSORS_ONLN), 1L))};
}

}  // namespace Kavrel::Win
