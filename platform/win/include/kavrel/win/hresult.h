// The result codes of COM-style calls. Failures are negative.
#pragma once

#include <kavrel/win/types.h>

namespace Kavrel::Win {

using HRESULT = LONG;

constexpr HRESULT S_OK = 0;
constexpr auto E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr auto E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr auto E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr auto E_INVALIDARG = static_cast<HRESULT>(0x80070057);

/// The result that stands for an error code of GetLastError.
constexpr HRESULT HRESULT_FROM_WIN32(DWORD code) {
    constexpr DWORD kWin32Failure = 0x80070000;
    return static_cast<HRESULT>(code == 0 ? 0 : kWin32Failure | (code & 0xFFFF));
}

constexpr bool FAILED(HRESULT result) {
    return result < 0;
}

}  // namespace Kavrel::Win
