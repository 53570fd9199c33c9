/*
 * Drives the registers of small node descriptions against ports held in memory, and compares the
 * texts and values of the nodes with the bytes behind them. Each test builds a map from a few
 * nodes, connects a port under the name "Device", and then goes through the map or changes the
 * port's memory directly. A change made directly is unknown to the map, so a cached register shows
 * its old value until something drops the cache; several tests depend on this. The rest hold the
 * address arithmetic, access modes, byte orders and locking to exact results.
 */
#include <thread>

#include "memoryport.h"
#include "support/errors.h"
#include "support/nodemaps.h"

namespace Kavrel::Test {
namespace {

using namespace GenApi;
using testing::HasSubstr;

const std::string kPort = Node("Port", "Device", "");

// Names no byte order, sign or caching, so a node takes the defaults: little-endian, unsigned and
// cached. At(1, 2) covers bytes 1 and 2.
std::string At(int address, int length) {
    return Tag("pPort", "Device") + Tag("AccessMode", "RW") + Tag("Address", std::to_string(address)) +
           Tag("Length", std::to_string(length));
}

TEST(Register, PutsEachBitInItsPlace) {
    const std::string big = Tag("Endianess", "BigEndian");
    const std::string sign = Tag("Sign", "Signed");
    // Names the entry "R" like the plain registers, so that one loop can reach the node of any
    // row.
    const auto field = [](const std::string& common, const std::string& own) {
        return Tag("StructReg", common + Node("StructEntry", "R", own));
    };
    // Memory is what the port holds after the write, over a background of 0xAA. For the signed
    // field of bits 4 to 11, -3 is 0xFD; put into 0xAAAA it gives 0xAFDA, stored little-endian as
    // DA AF. In the big-endian field bit 0 is the highest bit, so 5 fills the top four bits and
    // 0xAAAA becomes 0x5AAA. The eight-byte register names no sign and still has the full signed
    // range, as its value is a signed 64-bit integer.
    const struct {
        std::string node;
        std::int64_t value, min, max;
        Bytes memory;
    } cases[] = {
        {Node("IntReg", "R", At(1, 2)), 0x8102, 0, 65535, {0xAA, 0x02, 0x81, 0xAA}},
        {Node("IntReg", "R", At(0, 3) + big + sign), -2, -8388608, 8388607, {0xFF, 0xFF, 0xFE, 0xAA}},
        {Node("IntReg", "R", At(0, 8)), INT64_MIN + 1, INT64_MIN, INT64_MAX, {1, 0, 0, 0, 0, 0, 0, 0x80}},
        {field(At(0, 2), Tag("Bit", "8")), 1, 0, 1, {0xAA, 0xAB}},
        {field(At(0, 2), Tag("LSB", "4") + Tag("MSB", "11") + sign), -3, -128, 127, {0xDA, 0xAF}},
        {field(At(0, 2) + big, Tag("LSB", "3") + Tag("MSB", "0")), 5, 0, 15, {0x5A, 0xAA}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.node);
        SMemoryPort port;
        // The alternating bits show up a neighbouring bit that is wrongly set as well as one that
        // is wrongly cleared; a background of zeros would hide the latter.
        port.memory.assign(row.memory.size(), 0xAA);
        const CTestMap map(kPort + row.node);
        map->Connect(&port, "Device");
        IInteger& value = map.Get<IInteger>("R");
        value = row.value;
        EXPECT_EQ(port.memory, row.memory);
        EXPECT_EQ(std::tuple(value.GetValue(), value.GetMin(), value.GetMax()),
                  std::tuple(row.value, row.min, row.max));
        // At INT64_MAX there is no larger value to try, and adding 1 would overflow, which is
        // undefined for a signed integer.
        if (row.max != INT64_MAX) {
            EXPECT_THROW(value.SetValue(row.max + 1, false), OutOfRangeException);
        }
    }
}

TEST(Register, TextsAndBlocksKeepTheirLength) {
    SMemoryPort port;
    const CTestMap map(
        kPort + Node("Integer", "Size", Tag("Value", "4")) + Node("StringReg", "Text", At(0, 4)) +
        Node("Register", "Block",
             Tag("pPort", "Device") + Tag("AccessMode", "RW") + Tag("Address", "4") + Tag("pLength", "Size")));
    map->Connect(&port, "Device");
    map.Write("Text", "abc");
    // The text of a block is two hexadecimal digits for each byte. Either case is taken, and lower
    // case is given back.
    map.Write("Block", "0a0B0c0d");
    EXPECT_EQ(port.memory, Bytes({'a', 'b', 'c', 0, 10, 11, 12, 13}));
    EXPECT_EQ(map.Read("Text") + map.Read("Block"), "abc0a0b0c0d");
    EXPECT_EQ(map.Get<IString>("Text").GetMaxLength(), 4);
    // A string may be shorter than its register, and is filled up with zeros, but not longer. A
    // block must have the exact length: two bytes for a register of four are refused.
    EXPECT_THAT([&] { map.Write("Text", "abcde"); }, Raises<OutOfRangeException>("node", 100));
    EXPECT_THAT([&] { map.Write("Block", "0a0b"); }, Raises<InvalidArgumentException>("node", 110));
    EXPECT_THROW(map.Write("Block", "0a0b0c0g"), InvalidArgumentException);
    // The length comes from a node, so it can turn negative after the map is built. It is checked
    // when the register is used.
    map.Write("Size", "-1");
    EXPECT_THAT([&] { map.Read("Block"); }, Raises<OutOfRangeException>("node", 120));
}

TEST(Register, AnAddressIsTheSumOfItsTerms) {
    // Each byte holds its address. Every kind of term may repeat.
    SMemoryPort port;
    port.memory = CountingBytes(32);
    // With a length of one byte, the value read is the address itself.
    const std::string byte = Tag("pPort", "Device") + Tag("Length", "1");
    const auto formula = [](const std::string& text) {
        return Tag("IntSwissKnife", Node("pVariable", "B", "Base") + Tag("Formula", text));
    };
    const CTestMap map(kPort + Node("Integer", "Base", Tag("Value", "1")) + Node("Integer", "I", Tag("Value", "2")) +
                       Node("Integer", "Step", Tag("Value", "3")) +
                       Node("IntReg", "Sum",
                            byte + Tag("Address", "1") + Tag("Address", "4") + Tag("pAddress", "Base") +
                                Tag("pAddress", "I") + formula("B * 2") + formula("3") +
                                "<pIndex Offset='2'>I</pIndex><pIndex pOffset='Step'>I</pIndex>") +
                       Node("IntReg", "ByLength",
                            Tag("pPort", "Device") + Tag("Length", "2") + Tag("Address", "1") + Tag("pIndex", "I")));
    map->Connect(&port, "Device");
    // The fixed addresses give 1 + 4, the address nodes 1 + 2, the formulas 2 + 3, and the indexes
    // 2 * 2 + 2 * 3, which makes 23.
    EXPECT_EQ(map.Read("Sum"), std::to_string(5 + 3 + 5 + 10));
    // An index without an offset is multiplied by the length of the register: 1 + 2 * 2 is address
    // 5, and bytes 5 and 6 are read little-endian.
    EXPECT_EQ(map.Read("ByLength"), std::to_string(5 | 6 << 8));
    // The write must also reach the addresses that depend on the node; a remembered address would
    // still give the old bytes.
    map.Write("I", "0");
    EXPECT_EQ(map.Read("Sum") + "," + map.Read("ByLength"),
              std::to_string(5 + 1 + 5) + "," + std::to_string(1 | 2 << 8));
}

/// Records where it is asked.
struct SRecordingPort : SMemoryPort {
    // Does not touch the memory, as the addresses asked for here lie far beyond its end. The zeros
    // give the caller a defined value.
    void Read(void* buffer, std::int64_t address, std::int64_t length) override {
        asked.emplace_back(address, length);
        std::fill_n(static_cast<std::uint8_t*>(buffer), length, 0);
    }
    void Write(const void* /*buffer*/, std::int64_t address, std::int64_t length) override {
        asked.emplace_back(address, length);
    }

    // Address and length of each read and write, in one list in the order of the calls.
    std::vector<std::pair<std::int64_t, std::int64_t>> asked;
};

TEST(Register, AnAddressThatPasses64BitsIsRefusedWithoutAskingThePort) {
    const std::string others = kPort + Node("Integer", "Four", Tag("Value", "4")) +
                               Node("Integer", "One", Tag("Value", "1")) +
                               Node("Integer", "Most", Tag("Value", "0x7FFFFFFFFFFFFFFF")) +
                               Node("Integer", "Least", Tag("Value", "0x8000000000000000"));
    const auto place = [](const std::string& terms, int length = 4) {
        return Tag("pPort", "Device") + Tag("AccessMode", "RW") + Tag("Length", std::to_string(length)) + terms;
    };
    const std::string most = Tag("Address", "0x7FFFFFFFFFFFFFFF");
    const std::string nearTheEnd = Tag("Address", "0x7FFFFFFFFFFFFFF0");
    // The rows tell two errors apart by their number. With 160 the sum of the terms, or a product
    // in it, does not fit; with 170 the start fits but the last byte does not. The offset
    // 0x4000000000000000 times 4 is 2 to the power of 64, which would wrap to 0 and leave the
    // harmless-looking address 0x100. The value is one that the kind of node could otherwise take.
    const struct {
        std::string node;
        const char* value;
        unsigned line;
    } cases[] = {
        {Node("IntReg", "R", place(most + most)), "0", 160},
        {Node("IntReg", "R", place(Tag("Address", "0x100") + "<pIndex Offset='0x4000000000000000'>Four</pIndex>")), "0",
         160},
        {Node("IntReg", "R", place(Tag("Address", "0x100") + "<pIndex pOffset='Most'>Four</pIndex>")), "0", 160},
        {Node("IntReg", "R", place(Tag("pIndex", "Most"))), "0", 160},
        {Node("IntReg", "R", place(Tag("pAddress", "Most") + Tag("pAddress", "One"))), "0", 160},
        {Node("IntReg", "R", place(Tag("pAddress", "Least") + "<pIndex Offset='-1'>One</pIndex>")), "0", 160},
        {Node("IntReg", "R", place(most + Tag("IntSwissKnife", Node("pVariable", "V", "Four") + Tag("Formula", "V")))),
         "0", 160},
        {Node("IntReg", "R", place(most)), "0", 170},
        {Node("IntReg", "R", place(nearTheEnd + Tag("Address", "9"), 8)), "0", 170},
        {Node("MaskedIntReg", "R", place(most + most) + Tag("Bit", "0")), "0", 160},
        {Tag("StructReg", place(nearTheEnd + Tag("Address", "0xD")) + Node("StructEntry", "R", Tag("Bit", "0"))), "0",
         170},
        {Node("FloatReg", "R", place(most + most)), "0", 160},
        {Node("StringReg", "R", place(nearTheEnd, 17)), "a", 170},
        {Node("Register", "R", place(most + most)), "00000000", 160},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.node);
        SRecordingPort port;
        const CTestMap map(others + row.node);
        map->Connect(&port, "Device");
        EXPECT_THAT([&] { map.Read("R"); }, Raises<OutOfRangeException>("node", row.line, HasSubstr("\"R\"")));
        EXPECT_THAT([&] { map.Write("R", row.value); }, Raises<OutOfRangeException>("node", row.line));
        EXPECT_TRUE(port.asked.empty());
    }

    // Up to the last address, and back from near it, is no overflow.
    SRecordingPort port;
    // The start of "Last" ends in F8, so its eighth byte lies exactly at INT64_MAX. Only a last
    // byte beyond that is refused.
    const CTestMap map(others + Node("IntReg", "Last", place(nearTheEnd + Tag("Address", "8"), 8)) +
                       Node("IntReg", "Back", place(most + "<pIndex Offset='-1'>One</pIndex>", 1)));
    map->Connect(&port, "Device");
    map.Read("Last");
    map.Write("Back", "1");
    // One entry for each call also shows that writing a whole register does not read it first.
    EXPECT_EQ(port.asked, (std::vector<std::pair<std::int64_t, std::int64_t>>{{INT64_MAX - 7, 8}, {INT64_MAX - 1, 1}}));
}

TEST(Register, APortCanSwapBytesAndBeUsedDirectly) {
    SMemoryPort port;
    const CTestMap map(Node("Port", "Device", Tag("SwapEndianess", "Yes") + Tag("ChunkID", "0x1234")) +
                       Node("IntReg", "R", At(0, 2)) + Node("FloatReg", "F", At(0, 4) + Tag("Endianess", "BigEndian")));
    map->Connect(&port, "Device");
    map.Write("R", "258");
    // 258 is 0x0102, which would be stored as 2, 1; the port turns the bytes round.
    EXPECT_EQ(port.memory, Bytes({1, 2, 0, 0, 0, 0, 0, 0}));
    map.Write("F", "1.5");
    // 1.5 is 3F C0 00 00 in big-endian order. The swap covers the four bytes of the access as a
    // whole, not pairs of them.
    EXPECT_EQ(port.memory, Bytes({0, 0, 0xC0, 0x3F, 0, 0, 0, 0}));
    std::uint8_t read[2] = {};
    // A direct read through the port node is swapped too: C0 3F in memory arrives as 3F C0.
    CPointer<IPort>(map->GetNode("Device"))->Read(read, 2, 2);
    EXPECT_EQ(read[0] * 256 + read[1], 0x3FC0);
    // The value is finite as a double but too large for a float of four bytes.
    EXPECT_THAT([&] { map.Write("F", "1e39"); }, Raises<OutOfRangeException>("node", 40));
}

TEST(Register, HasNoMoreAccessThanItsPort) {
    SMemoryPort port;
    const CTestMap map(kPort + Node("IntReg", "R", At(0, 1)));
    // "R" is not a port, so nothing is connected and the register stays unreadable.
    EXPECT_FALSE(map->Connect(&port, "R"));
    EXPECT_THROW(map.Read("R"), AccessException);
    EXPECT_TRUE(map->Connect(&port, "Device"));
    EXPECT_EQ(map.Get("R").GetAccessMode(), RW);
    // The map is not told of the change, so the port's mode has to be asked again for the write.
    port.mode = RO;
    EXPECT_THROW(map.Write("R", "1"), AccessException);
}

TEST(Register, IsNotAvailableWhileANodeOfItsPlaceIsNot) {
    const std::string others = kPort + Node("Integer", "Open", Tag("Value", "0")) +
                               Node("Integer", "Shut", Tag("Value", "1") + Tag("pIsAvailable", "Open"));
    // Each place uses "Shut" in another role: address, index, offset of an index, variable of a
    // formula, and length. One unavailable node in any of them takes the register's access away.
    const std::string places[] = {
        Tag("pAddress", "Shut") + Tag("Length", "1"),
        Tag("pIndex", "Shut") + Tag("Length", "1"),
        "<pIndex pOffset='Shut'>Open</pIndex>" + Tag("Length", "1"),
        Tag("IntSwissKnife", Node("pVariable", "V", "Shut") + Tag("Formula", "V")) + Tag("Length", "1"),
        Tag("pLength", "Shut"),
    };
    for (const std::string& place : places) {
        SCOPED_TRACE(place);
        SMemoryPort port;
        const CTestMap map(others + Node("IntReg", "R", Tag("pPort", "Device") + Tag("AccessMode", "RW") + place));
        map->Connect(&port, "Device");
        EXPECT_EQ(map.Get("R").GetAccessMode(), NA);
        EXPECT_THAT([&] { map.Read("R"); }, Raises<AccessException>("node", 10, "Node \"R\" is not readable."));
        // Makes "Shut" available, and the register has to follow without any other call.
        map.Write("Open", "1");
        EXPECT_EQ(map.Get("R").GetAccessMode(), RW);
        map.Write("R", "7");
        EXPECT_EQ(map.Read("R"), "7");
    }
}

TEST(Register, IsCachedUntilSomethingMayHaveChangedIt) {
    const std::string nodes = kPort + Node("IntReg", "Cached", At(0, 1)) + Node("IntReg", "Other", At(1, 1)) +
                              Node("IntReg", "Live", At(0, 1) + Tag("Cachable", "NoCache"));
    SMemoryPort port;
    const CTestMap map(nodes);
    const CTestMap uncached(nodes, CacheUsage_Ignore);
    map->Connect(&port, "Device");
    uncached->Connect(&port, "Device");
    // Each of these must make the map fetch the register again: dropping all values, writing
    // another register, reading past the cache, and connecting a port.
    const std::function<void()> refreshers[] = {
        [&] { map->InvalidateNodes(); },
        [&] { map.Write("Other", "1"); },
        [&] { map.Get("Cached").ToString(false, true); },
        [&] { map->Connect(&port, "Device"); },
    };
    for (const auto& refresh : refreshers) {
        // Puts the value into the cache. The next line then changes the byte behind the map's
        // back.
        const std::string before = map.Read("Cached");
        const std::string after = std::to_string(++port.memory[0]);
        EXPECT_EQ(map.Read("Cached"), before);
        EXPECT_EQ(map.Read("Live"), after);
        EXPECT_EQ(uncached.Read("Cached"), after);
        refresh();
        EXPECT_EQ(map.Read("Cached"), after);
    }
}

TEST(Register, AWriteIsSeenByWhatTheSameCallReadsAfterIt) {
    // Each write reads Source first, for a limit or for availability, and then its error, which reads Source again.
    const std::string error =
        Node("IntSwissKnife", "Error", Node("pVariable", "S", "Source") + Tag("Formula", "S = 10"));
    const std::string integer =
        Node("Integer", "Target", Tag("pValue", "Source") + Tag("pMax", "Source") + Tag("pError", "Error"));
    const std::string text =
        Node("StringReg", "Target", At(0, 1) + Tag("pIsAvailable", "Source") + Tag("pError", "Error"));
    // The source is held by the map in the first row and by the device in the others. The texts
    // leave it nonzero, so the target stays available after the write.
    const std::pair<std::string, std::string> cases[] = {
        {Node("Integer", "Source", Tag("Value", "10")) + integer, "5"},
        {Node("IntReg", "Source", At(0, 1)) + integer, "5"},
        {Node("IntReg", "Source", At(0, 1)) + text, "a"},
    };
    for (const auto& [nodes, value] : cases) {
        SCOPED_TRACE(nodes);
        SMemoryPort port;
        port.memory[0] = 10;
        const CTestMap map(kPort + error + nodes);
        map->Connect(&port, "Device");
        EXPECT_NO_THROW(map.Write("Target", value));
        EXPECT_EQ(map.Read("Target"), value);
    }
}

/// Goes back to 0 once a value has been seen, as a device does when it has done what the value asked.
struct SClearingPort : SMemoryPort {
    void Read(void* buffer, std::int64_t address, std::int64_t length) override {
        // Fetches before clearing, so that the caller still gets the value once.
        SMemoryPort::Read(buffer, address, length);
        std::fill_n(memory.begin() + address, length, 0);
    }
};

TEST(Register, AnEntryThatClearsItselfIsReadAgainFromTheDevice) {
    SClearingPort port;
    const CTestMap map(kPort + Node("IntReg", "Raw", At(0, 1)) +
                       Node("Enumeration", "Balance",
                            Tag("pValue", "Raw") + Node("EnumEntry", "Off", Tag("Value", "0")) +
                                Node("EnumEntry", "Once", Tag("Value", "1") + Tag("IsSelfClearing", "Yes"))));
    map->Connect(&port, "Device");
    IEnumeration& balance = map.Get<IEnumeration>("Balance");
    EXPECT_TRUE(CEnumEntryPtr(balance.GetEntryByName("Once"))->IsSelfClearing());
    EXPECT_EQ(map.Read("Balance"), "Off");
    const std::pair<std::function<std::string()>, std::string> reads[] = {
        {[&] { return balance.ToString().str(); }, "Once"},
        {[&] { return std::to_string(balance.GetIntValue()); }, "1"},
    };
    for (const auto& [read, once] : reads) {
        map.Write("Balance", "Once");
        // The byte is still set, so the write itself has not read the register back, which would
        // have cleared it.
        EXPECT_EQ(port.memory[0], 1);
        EXPECT_EQ(read(), once);
        // The read before has cleared the byte. A cached value would still show "Once" here.
        EXPECT_EQ(map.Read("Balance") + map.Read("Raw"), "Off0");
    }
}

TEST(Register, AFieldWriteKeepsWhatTheDeviceHasChangedBesideIt) {
    SMemoryPort port;
    const CTestMap map(kPort + Tag("StructReg", At(0, 1) + Node("StructEntry", "Low", Tag("Bit", "0"))));
    map->Connect(&port, "Device");
    // Fills the cache with 0. If the write merged its bit into that, it would store 0x01 and lose
    // the bit that the device has set since.
    map.Read("Low");
    port.memory[0] = 0x80;
    map.Write("Low", "1");
    EXPECT_EQ(port.memory[0], 0x81);
}

TEST(Register, IsNeverSeenHalfWrittenUnderTheMapsLock) {
    SMemoryPort port;
    // Without a cache each read goes to the port, and so meets the other thread.
    const CTestMap map(kPort + Node("IntReg", "R", At(0, 8) + Tag("Cachable", "NoCache")));
    map->Connect(&port, "Device");
    // Declared after the port and the map, so it is stopped and joined before they are destroyed,
    // even when a failed assertion leaves the test early.
    const std::jthread device([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            std::this_thread::yield();
            // Held while all bytes are inverted, and released at the end of each round. A read
            // that did not take the same lock could see some bytes as 0x00 and others as 0xFF,
            // which is neither 0 nor -1.
            const AutoLock lock(map.GetLock());
            for (std::uint8_t& byte : port.memory) {
                byte = ~byte;
            }
        }
    });
    for (int i = 0; i < 20000; ++i) {
        ASSERT_THAT(map.Get<IInteger>("R").GetValue(), testing::AnyOf(0, -1));
    }
}

}  // namespace
}  // namespace Kavrel::Test
