/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Both directions share the loop in
 * ConvertText, which writes, counts or does first one and then the other. ConvertToString calls a
 * converter twice, first for the size and then for the text.
 */
#include "core/text.h"

#include <kavrel/win/unicode.h>

#include <algorithm>

namespace Kavrel {
namespace {

/// `convertOne` takes one code point from the source and returns its units.
template <class From, class To, class ConvertOne>
int ConvertText(const From* source, To* destination, int destinationBytes, ConvertOne convertOne) {
    if (source == nullptr || destinationBytes < 0) {
        return kTextInvalidArgument;
    }
    int needed = 0;
    for (bool terminated = false; !terminated;) {
        // This must be noted before convertOne moves the source on. The terminator itself is still
        // converted and counted.
        terminated = *source == 0;
        const std::basic_string<To> units = convertOne(source);
        if (__builtin_add_overflow(needed, units.size() * sizeof(To), &needed)) {
            return kTextInvalidArgument;
        }
        if (destination == nullptr) {
            continue;
        }
        // The whole character is already counted here, so none is ever written in part.
        if (needed > destinationBytes) {
            return kTextDoesNotFit;
        }
        destination = std::copy(units.begin(), units.end(), destination);
        // The destination is full at the end of a character, so the loop goes on only to count.
        // With 4 bytes for "abc" in UTF-16, "ab" is written and the result is 8.
        if (needed == destinationBytes) {
            destination = nullptr;
        }
    }
    return needed;
}

template <class From, class To>
std::basic_string<To> ConvertToString(const From* source, int (*convert)(const From*, To*, int) noexcept) {
    const int bytes = convert(source, nullptr, 0);
    if (bytes < 0) {
        return {};
    }
    // The string has its own place for the terminator, so 8 bytes of UTF-16 make a length of 3.
    // The second call writes the terminator there.
    std::basic_string<To> text(bytes / sizeof(To) - 1, To());
    convert(source, text.data(), bytes);
    return text;
}

}  // namespace

int Utf8ToUtf16(const char* source, char16_t* destination, int destinationBytes) noexcept {
    return ConvertText(source, destination, destinationBytes,
                       [](const char*& text) { return Win::EncodeUtf16(Win::DecodeUtf8(text)); });
}

int Utf16ToUtf8(const char16_t* source, char* destination, int destinationBytes) noexcept {
    return ConvertText(source, destination, destinationBytes, [](const char16_t*& text) {
        const char32_t codePoint = Win::DecodeUtf16(text);
        return Win::EncodeUtf8(Win::IsHighSurrogate(codePoint) ? U'?' : codePoint);
    });
}

std::u16string ToWideName(const char* name) {
    std::u16string wide = ConvertToString(name, Utf8ToUtf16);
    // Utf8ToUtf16 accepts encoded surrogates, and some of those would come back as other bytes.
    return Win::ToNativeName(wide.c_str()) == name ? wide : Win::FromNativeName(name);
}

std::string ToUtf8(const char16_t* text) {
    return ConvertToString(text, Utf16ToUtf8);
}

}  // namespace Kavrel
