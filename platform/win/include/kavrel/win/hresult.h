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

constexpr bool FAILED(HRESULT result) {
    return result < 0;
}

}  // namespace Kavrel::Win
