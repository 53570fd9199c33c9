/*
 * Checks that register access with an unsuitable length or address raises an exception from the
 * expected line.
 */
#include "support/errors.h"
#include "video/videowriterimpl.h"

namespace Kavrel::Test {
namespace {

TEST(VideoWriterPort, ServesOnlyWholeRegisters) {
    CVideoWriterImpl port;
    std::int64_t value = -1;
    port.Read(&value, 0x200, 8);
    EXPECT_EQ(value, 0);
    EXPECT_THAT([&] { port.Read(&value, 0x200, 4); },
                Raises<RuntimeException>("videowriterimpl", 629,
                                         "Unknown data read via VideoWriterPort (Address=200, Length=4)"));
    // The address needs more than 32 bits, and the message shows its lower 32 bits, 300 in
    // hexadecimal.
    EXPECT_THAT([&] { port.Read(&value, 0x100000300, 8); },
                Raises<RuntimeException>("videowriterimpl", 629, testing::HasSubstr("Address=300,")));
    EXPECT_THAT([&] { port.Write(&value, 0x100, 4); }, Raises<RuntimeException>("videowriterimpl", 641));
}

}  // namespace
}  // namespace Kavrel::Test
