/*
 * Converts names between bytes and UTF-16 so that any byte string survives the trip to UTF-16 and
 * back. Bytes that are not valid UTF-8 travel as lone low surrogates. The decoders advance the
 * caller's pointer past what they took, and the two name functions loop over them until the
 * terminator.
 */
#include <kavrel/win/unicode.h>

namespace Kavrel::Win {
namespace {

constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kSupplementaryPlanes = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;

/// The lowest code point of a UTF-8 sequence with 0, 1, 2 and 3 continuation bytes, and the mark of its lead byte.
constexpr char32_t kLowestCodePoint[] = {0, 0x80, 0x800, kSupplementaryPlanes};
constexpr unsigned kLeadMark[] = {0x00, 0xC0, 0xE0, 0xF0};

constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= kLowSurrogates && unit <= 0xDFFF;
}

constexpr char32_t EscapeByte(char byte) {
    return kLowSurrogates + static_cast<unsigned char>(byte);
}

constexpr bool IsEscapedByte(char32_t unit) {
    return unit >= EscapeByte('\x80') && unit <= EscapeByte('\xFF');
}

}  // namespace

char32_t DecodeUtf8(const char*& text) {
    const auto lead = static_cast<unsigned char>(*text++);
    if (lead < 0x80) {
        return lead;
    }
    // Only the lead has been passed so far, so each early return below gives up a single byte and
    // the next call resumes right after it.
    const char32_t escaped = EscapeByte(text[-1]);
    if (lead < kLeadMark[1]) {
        return escaped;
    }
    const int continuations = lead >= kLeadMark[3] ? 3 : lead >= kLeadMark[2] ? 2 : 1;
    char32_t codePoint = lead - kLeadMark[continuations];
    for (int i = 0; i < continuations; ++i) {
        // The terminator fails this test as well, so a sequence cut short is never read past the
        // end of the text.
        if ((text[i] & 0xC0) != 0x80) {
            return escaped;
        }
        codePoint = codePoint << 6 | (text[i] & 0x3F);
    }
    // Rejects overlong forms: C0 80 would give 0, below 0x80. Leads from F8 up also end here,
    // since 8 << 18 is already 0x200000.
    if (codePoint < kLowestCodePoint[continuations] || codePoint > kLastCodePoint) {
        return escaped;
    }
    text += continuations;
    return codePoint;
}

char32_t DecodeUtf16(const char16_t*& text) {
    const char32_t unit = *text++;
    if (!IsHighSurrogate(unit) || !IsLowSurrogate(*text)) {
        return unit;
    }
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    return kSupplementaryPlanes + ((unit - kHighSurrogates) << 10) + (*text++ - kLowSurrogates);
}

std::string EncodeUtf8(char32_t codePoint) {
    int continuations = 3;
    // Ends at index 0 at the latest, whose lowest code point is 0.
    while (codePoint < kLowestCodePoint[continuations]) {
        --continuations;
    }
    // U+20AC needs two continuations: E0 | 2 gives E2, then 82 and AC follow.
    std::string bytes(1, static_cast<char>(kLeadMark[continuations] | codePoint >> (6 * continuations)));
    while (continuations-- > 0) {
        bytes += static_cast<char>(0x80 | (codePoint >> (6 * continuations) & 0x3F));
    }
    return bytes;
}

std::u16string EncodeUtf16(char32_t codePoint) {
    if (codePoint < kSupplementaryPlanes) {
        return {static_cast<char16_t>(codePoint)};
    }
    return {static_cast<char16_t>(kHighSurrogates + ((codePoint - kSupplementaryPlanes) >> 10)),
            static_cast<char16_t>(kLowSurrogates + (codePoint & 0x3FF))};
}

std::string ToNativeName(const char16_t* name) {
    std::string bytes;
    while (const char32_t codePoint = DecodeUtf16(name)) {
        if (IsEscapedByte(codePoint)) {
            bytes += static_cast<char>(codePoint - kLowSurrogates);
        } else {
            bytes += EncodeUtf8(codePoint);
        }
    }
    return bytes;
}

std::u16string FromNativeName(const char* name) {
    std::u16string units;
    while (*name != '\0') {
        const char* start = name;
        char32_t codePoint = DecodeUtf8(name);
        // An encoded surrogate could pass for an escaped byte or half a pair, and would then name another file.
        if (IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint)) {
            // ED A0 80 decodes to U+D800. Only ED is taken, as U+DCED; A0 and 80 then fail as
            // leads and are escaped in turn, so ToNativeName restores all three bytes.
            codePoint = EscapeByte(*start);
            name = start + 1;
        }
        units += EncodeUtf16(codePoint);
    }
    return units;
}

}  // namespace Kavrel::Win
