// Error codes, the time, libraries and processors.
#pragma once

#include <kavrel/win/types.h>

#include <string>

namespace Kavrel::Win {

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_WRITE_PROTECT = 19;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_OPEN_FAILED = 110;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_SEEK_ON_DEVICE = 132;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_FILE_TOO_LARGE = 223;
constexpr DWORD ERROR_PIPE_NOT_CONNECTED = 233;
constexpr DWORD ERROR_DIRECTORY_NOT_SUPPORTED = 336;
constexpr DWORD ERROR_CANT_RESOLVE_FILENAME = 1921;

/// Why the calling thread's last call into this layer failed.
DWORD GetLastError();
void SetLastError(DWORD code);
/// The code for the errno of a failed system call: the code above that means the same, where there is one, and else a
/// code of the system's own, whose text is the system's.
DWORD FromErrno(int error);
/// The text for an error code, with a closing line break. Empty for an unknown code.
std::u16string FormatMessageW(DWORD code);

/// A count of 100 nanoseconds since the start of 1601, UTC.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

FILETIME GetSystemTimeAsFileTime();

using HMODULE = struct SModule*;

/// Loads a library by its path or, if the name has no "/", by the system's search. Null on failure.
HMODULE LoadLibraryW(const char16_t* name);
/// Gives up a handle. The library's code stays in the process, so loading it again costs nothing.
void FreeLibrary(HMODULE module);
void* GetProcAddress(HMODULE module, const char* name);

/// The absolute folder of the library or program that holds `address`; empty if that is not known.
std::u16string GetModuleFolder(const void* address);

struct SYSTEM_INFO {
    DWORD dwNumberOfProcessors;  ///< At least 1.
};

SYSTEM_INFO GetSystemInfo();

}  // namespace Kavrel::Win
