// How the frames of an AVI stream are compressed.
#pragma once

#include <kavrel/win/types.h>

namespace Kavrel::Win {

using HWND = struct SWindowHandle*;

/// A four-character code, as it lies in a file.
constexpr DWORD mmioFOURCC(char first, char second, char third, char fourth) {
    return DWORD{static_cast<BYTE>(first)} | DWORD{static_cast<BYTE>(second)} << 8 |
           DWORD{static_cast<BYTE>(third)} << 16 | DWORD{static_cast<BYTE>(fourth)} << 24;
}

constexpr DWORD ICQUALITY_HIGH = 10000;
constexpr DWORD ICQUALITY_DEFAULT = 0xFFFFFFFF;

struct AVICOMPRESSOPTIONS {
    /// The codec: "MJPG" for Motion JPEG, and 0 or "DIB " for none. There is no other.
    DWORD fccHandler = 0;
    /// From 0 to ICQUALITY_HIGH, in hundredths of the JPEG quality. Anything above stands for 9000.
    DWORD dwQuality = ICQUALITY_DEFAULT;
};

}  // namespace Kavrel::Win
