/*
 * Holds one library loaded at run time and looks up its entry points. Load expands the path and
 * takes the new library over only once it has been loaded, and GetSymbol then searches the one
 * that is held. Both record a system failure as text through SetLastErrorFromSystem.
 */
#include "video/dynamiclibrary.h"

#include <kavrel/gcbase/error.h>

#include <new>

#include "core/text.h"
#include "video/environment.h"

namespace Kavrel {

bool DynamicLibrary::Load(const char* path) {
    try {
        std::string expanded = path;
        if (ExpandEnvironmentReferences(expanded) == kExpansionFailed) {
            m_lastError = "Failed to expand environment variables";
            return false;
        }
        Win::HMODULE module = Win::LoadLibraryW(ToWideName(expanded.c_str()).c_str());
        if (module == nullptr) {
            SetLastErrorFromSystem(Win::GetLastError());
            return false;
        }
        // Frees the library held before, so addresses that GetSymbol returned from it must no
        // longer be used.
        m_module.reset(module);
        m_lastError.clear();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void* DynamicLibrary::GetSymbol(const char* name) {
    if (!m_module) {
        return nullptr;
    }
    void* address = Win::GetProcAddress(m_module.get(), name);
    if (address == nullptr) {
        SetLastErrorFromSystem(Win::GetLastError());
    } else {
        m_lastError.clear();
    }
    return address;
}

void DynamicLibrary::SetLastErrorFromSystem(Win::DWORD code) {
    try {
        const std::u16string text = Win::FormatMessageW(code);
        // If the system has no words for code 0x7e, the text reads "FormatMessage failed for error
        // code 0x7e".
        m_lastError = !text.empty() ? ToUtf8(text.c_str())
                                    : GenICam::FormatMessage("FormatMessage failed for error code 0x%x", {code}).data();
    } catch (const std::bad_alloc&) {
        // The former text stays; the operation reports its failure all the same.
    }
}

}  // namespace Kavrel
