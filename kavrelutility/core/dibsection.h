// Device-independent bitmaps with the colours or masks that their depth needs.
#pragma once

#include <kavrel/win/gdi.h>

#include <cstddef>
#include <cstdint>

namespace Kavrel {

/// A new bitmap, which the caller deletes. A negative height gives top-down lines. 8-bit bitmaps get the 256 greys with
/// `grayPalette`, else the default palette. Throws RuntimeException if GDI refuses.
Win::HBITMAP CreateDibSection(int width, int height, std::uint16_t bitCount, bool grayPalette);

/// A bitmap's header, followed by its masks, if any, and its colours. Above 8 bits these are the default palette.
Win::BITMAPINFO CopyBitmapInfo(Win::HBITMAP bitmap);

/// The bytes of masks and colours that follow a header.
std::size_t GetColorTableSize(const Win::BITMAPINFOHEADER* header);

/// A colour cube of 8 reds, 8 greens and 4 blues, which the caller deletes. Null if memory runs out.
Win::HPALETTE CreateDefaultPalette();

}  // namespace Kavrel
