/*
 * Checks the conversions between UTF-8 and UTF-16, including bytes that are not valid UTF-8,
 * destinations that are too small, and the round trip of file names. Sizes and results of the
 * conversion functions count bytes and include the terminator.
 */
#include "core/text.h"

#include <kavrel/win/unicode.h>

#include <gtest/gtest.h>

#include "support/buffers.h"

namespace Kavrel::Test {
namespace {

TEST(Text, DecodesUtf8AndEscapesWhatIsNot) {
    // A byte that belongs to no valid sequence becomes 0xDC00 plus its value, so C3 alone gives
    // 0xDCC3. ED A0 80 is the exception: it decodes to the lone surrogate 0xD800.
    const std::pair<const char*, std::u16string> cases[] = {
        {"", u""},
        {"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"A\u00E9\u20AC\U0001F600"},
        {"\xC3", {0xDCC3}},
        {"\xC1\xBF", {0xDCC1, 0xDCBF}},
        {"\xE0\x80\x80", {0xDCE0, 0xDC80, 0xDC80}},
        {"\xF4\x90\x80\x80", {0xDCF4, 0xDC90, 0xDC80, 0xDC80}},
        {"\xF8\x88\x80\x80", {0xDCF8, 0xDC88, 0xDC80, 0xDC80}},
        {"\xED\xA0\x80", {0xD800}},
    };
    for (const auto& [source, expected] : cases) {
        char16_t units[8];
        // Two bytes a unit and two for the terminator: the five units of the second case give 12.
        EXPECT_EQ(Utf8ToUtf16(source, units, sizeof units), static_cast<int>(2 * expected.size() + 2));
        EXPECT_EQ(units, expected);
    }
}

TEST(Text, EncodesUtf8) {
    EXPECT_EQ(ToUtf8(u"A\u00E9\u20AC\U0001F600"), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // A lone high surrogate becomes a question mark, while a lone low one is written as three
    // bytes.
    EXPECT_EQ(ToUtf8(std::u16string{0xD83D, u'x', 0xDC00}.c_str()), "?x\xED\xB0\x80");
}

TEST(Text, NeverWritesPastTheDestination) {
    // At size 2 the letter fits but the terminator does not, and the result is still 4. At size 3
    // the letter is written too, yet the result is -2.
    const std::pair<int, int> resultBySize[] = {{-1, -1}, {0, -2}, {1, -2}, {2, 4}, {3, -2}, {4, 4}};
    for (const auto& [size, result] : resultBySize) {
        char16_t units[] = u"xx";
        EXPECT_EQ(Utf8ToUtf16("A", units, size), result) << size;
        EXPECT_EQ(std::u16string(units), size == 4 ? u"A" : size >= 2 ? u"Ax" : u"xx");
    }
    EXPECT_EQ(Utf8ToUtf16(nullptr, nullptr, 0), -1);
    EXPECT_EQ(Utf16ToUtf8(u"A", nullptr, -1), -1);
    EXPECT_EQ(Utf16ToUtf8(u"", nullptr, 0), 1);
}

TEST(Text, AWideNameStandsForTheVeryBytesThatItCameFrom) {
    // Few different bytes, so that whole, broken and surrogate sequences all come up.
    const std::string alphabet = "a\x80\xA0\xB2\xBF\xC3\xED\xF0";
    for (unsigned seed = 1; seed < 20000; ++seed) {
        std::string name;
        for (const std::uint8_t byte : RandomBytes(7, seed * 7919)) {
            name += alphabet[byte % alphabet.size()];
        }
        // Needs the escapes above to be reversible: a byte that could not be decoded has to come
        // back as itself.
        ASSERT_EQ(Win::ToNativeName(ToWideName(name.c_str()).c_str()), name);
    }
}

}  // namespace
}  // namespace Kavrel::Test
