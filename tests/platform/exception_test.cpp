/*
 * Tests how messages are formatted and what a thrown error carries. FormatMessage goes by the type
 * of each argument, and Throw fills the format of a RuntimeError and adds its source and line.
 */
#include <kavrel/gcbase/error.h>
#include <kavrel/gcbase/gcstring.h>

#include "support/errors.h"

namespace Kavrel::Test {
namespace {

using GenICam::FormatMessage;

TEST(Message, PrintsEachArgumentByItsOwnType) {
    const auto code = static_cast<std::int32_t>(0x80004001);
    EXPECT_STREQ(FormatMessage("hr=%d (%#x) %x %#x", {code, code, 0x200, 0}).data(),
                 "hr=-2147467263 (0x80004001) 200 0");
    // The type wins over the conversion: %d prints SIZE_MAX as a positive number, not as -1.
    EXPECT_STREQ(FormatMessage("%d, %d, %i, %g", {SIZE_MAX, 0x80000000U, INT64_MIN, 0.1}).data(),
                 "18446744073709551615, 2147483648, -9223372036854775808, 0.1");
    // Percent signs inside an argument are printed as they are and not read as conversions.
    EXPECT_STREQ(FormatMessage("'%hs' '%S' %s.", {"a", std::string("b"), GenICam::gcstring("%s %n")}).data(),
                 "'a' 'b' %s %n.");
}

TEST(Exception, IsAStandardExceptionWithItsDescriptionCut) {
    constexpr GenICam::RuntimeError kError{"somewhere", 7, "x%s"};
    const auto raise = [&] { Throw(kError, std::string(300, 'y')); };
    // The full text would have 301 characters. The first 255 are kept: the x and 254 times y.
    EXPECT_THAT(raise, Raises<RuntimeException>("somewhere", 7, 'x' + std::string(254, 'y')));
    EXPECT_THAT(raise, testing::ThrowsMessage<std::exception>(testing::EndsWith("y [RuntimeException, somewhere:7]")));
}

}  // namespace
}  // namespace Kavrel::Test
