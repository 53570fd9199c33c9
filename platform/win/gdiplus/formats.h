// The decoder and the encoder of each container format.
#pragma once

#include <kavrel/win/gdiplus.h>

#include <optional>

namespace Kavrel::Win {

/// A whole file. Knowing its size, a decoder can refuse an absurd picture before it allocates one.
struct SFileContent {
    std::unique_ptr<BYTE[]> bytes;
    std::size_t size = 0;
};

std::optional<GpBitmap> DecodeBmp(SFileContent file);
std::optional<GpBitmap> DecodeJpeg(SFileContent file);
std::optional<GpBitmap> DecodePng(SFileContent file);

bool SaveBmp(const SPixelLines& lines, const char16_t* name, const EncoderParameters& parameters);
bool SaveJpeg(const SPixelLines& lines, const char16_t* name, const EncoderParameters& parameters);
bool SavePng(const SPixelLines& lines, const char16_t* name, const EncoderParameters& parameters);

constexpr bool IsDecodedDepth(WORD bitCount) {
    return bitCount == 8 || bitCount == 24 || bitCount == 32;
}

/// A bitmap of a depth whose pixels are not decoded.
inline GpBitmap DescribeBitmap(DWORD width, DWORD height, WORD bitCount) {
    return {{nullptr, 0, width, height, bitCount}, nullptr};
}

/// Top-down lines without padding. They are not initialised, so a damaged file commits no more memory than it fills.
inline GpBitmap AllocateBitmap(DWORD width, DWORD height, WORD bitCount) {
    GpBitmap bitmap = DescribeBitmap(width, height, bitCount);
    bitmap.memory = std::make_unique_for_overwrite<BYTE[]>(bitmap.lines.LineBytes() * height);
    bitmap.lines.top = bitmap.memory.get();
    bitmap.lines.pitch = static_cast<std::ptrdiff_t>(bitmap.lines.LineBytes());
    return bitmap;
}

/// Line y of the picture, in a bitmap that owns its memory.
inline BYTE* GetWritableLine(GpBitmap& bitmap, DWORD y) {
    return const_cast<BYTE*>(bitmap.lines.Line(y));
}

}  // namespace Kavrel::Win
