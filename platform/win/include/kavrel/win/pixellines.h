#pragma once

#include <kavrel/win/types.h>

#include <cstddef>

namespace Kavrel::Win {

/// A picture in somebody else's memory, as encoders take it and decoders give it.
struct SPixelLines {
    const BYTE* top = nullptr;
    /// The bytes from one line of the picture to the one below it: negative for bottom-up memory.
    std::ptrdiff_t pitch = 0;
    DWORD width = 0;
    DWORD height = 0;
    /// 8 for grey, 24 for blue, green and red, 32 for those and a fourth byte.
    WORD bitCount = 0;

    const BYTE* Line(DWORD y) const { return top + pitch * std::ptrdiff_t{y}; }
    std::size_t LineBytes() const { return std::size_t{width} * bitCount / 8; }
};

}  // namespace Kavrel::Win
