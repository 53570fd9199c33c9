// A library that is loaded at run time.
#pragma once

#include <kavrel/win/kernel.h>

#include <memory>
#include <string>
#include <type_traits>

namespace Kavrel {

class DynamicLibrary {
public:
    /// The path is UTF-8 and may hold references to the environment. A failure keeps the library that was held before.
    bool Load(const char* path);
    /// Null if no library is held, or if it lacks the entry point.
    void* GetSymbol(const char* name);

    /// Why the last operation failed; empty after one that succeeded.
    const std::string& GetLastErrorText() const { return m_lastError; }

private:
    struct SFreeLibrary {
        void operator()(Win::HMODULE module) const { Win::FreeLibrary(module); }
    };

    void SetLastErrorFromSystem(Win::DWORD code);

    std::unique_ptr<std::remove_pointer_t<Win::HMODULE>, SFreeLibrary> m_module;
    std::string m_lastError;
};

}  // namespace Kavrel
