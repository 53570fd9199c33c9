// The basic types of the Windows services that the library is written against, in this platform's form.
#pragma once

#include <cstdint>

namespace Kavrel::Win {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;

}  // namespace Kavrel::Win
