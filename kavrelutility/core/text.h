// Between the UTF-8 of the library's interface and the UTF-16 of the platform layer.
#pragma once

#include <string>
#include <string_view>

namespace Kavrel {

/// The source is null, or the size is negative or too large for the result.
constexpr int kTextInvalidArgument = -1;
/// The destination ends inside a character.
constexpr int kTextDoesNotFit = -2;

// Both convert up to and including the terminator, and return the bytes that the whole text needs. With a null
// destination they only count. A result above `destinationBytes` means that the text was cut and is not terminated.

/// A byte that starts no valid sequence becomes U+DC00 + the byte.
int Utf8ToUtf16(const char* source, char16_t* destination, int destinationBytes) noexcept;
/// A high surrogate without its partner becomes "?".
int Utf16ToUtf8(const char16_t* source, char* destination, int destinationBytes) noexcept;

/// The UTF-16 name under which the platform layer finds exactly the file that these bytes name.
std::u16string ToWideName(const char* name);
/// Empty if the text cannot be converted.
std::string ToUtf8(const char16_t* text);

/// The system takes a NUL for the end of a name, which would then name another file.
inline bool HasInnerNul(std::string_view name) {
    return name.find('\0') != std::string_view::npos;
}

}  // namespace Kavrel
