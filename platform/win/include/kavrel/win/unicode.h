// UTF-8 and UTF-16 one code point at a time, and the bytes that a UTF-16 name stands for.
#pragma once

#include <string>

namespace Kavrel::Win {

constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

/// Takes one code point from a terminated text. A byte that starts no valid sequence becomes U+DC00 + the byte.
char32_t DecodeUtf8(const char*& text);
/// Takes one code point from a terminated text. A surrogate without a partner stays what it is.
char32_t DecodeUtf16(const char16_t*& text);

std::string EncodeUtf8(char32_t codePoint);
std::u16string EncodeUtf16(char32_t codePoint);

/// The name as the system knows it: UTF-8, with U+DC80 to U+DCFF turned back into the bytes that they stand for.
std::string ToNativeName(const char16_t* name);
/// The reverse, for any bytes at all.
std::u16string FromNativeName(const char* name);

}  // namespace Kavrel::Win
