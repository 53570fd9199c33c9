/*
 * Builds small node maps from XML text and checks how nodes get their values, limits and access
 * modes from the nodes they link to. Most tests write through one node and read another, so that
 * the path between them is what is tested. Those with registers connect an SMemoryPort first and
 * look at its bytes. Expected failures are matched by exception type, often with the source and
 * number of the error, which tells apart refusals of the same type. The last tests share the
 * description in kMode.
 */
#include <kavrel/genapi/references.h>

#include <cmath>

#include "memoryport.h"
#include "support/errors.h"
#include "support/nodemaps.h"

namespace Kavrel::Test {
namespace {

using namespace GenApi;

// Width has its own maximum, linked to Max, and takes its minimum 2 and step 4 from Raw. Scaled
// has a literal minimum and writes through to Max, which lets the test move the limit of Width.
TEST(Node, LimitsAreLiteralLinkedOrThoseOfTheSource) {
    const CTestMap map(R"(
        <Integer Name="Width"><pValue>Raw</pValue><pMax>Max</pMax></Integer>
        <Integer Name="Raw"><Value>10</Value><Min>2</Min><Max>50</Max><Inc>4</Inc></Integer>
        <Integer Name="Max"><Value>30</Value></Integer>
        <Float Name="Scaled"><pValue>Max</pValue><Min>0.5</Min></Float>)");
    IInteger& width = map.Get<IInteger>("Width");
    EXPECT_EQ(std::tuple(width.GetMin(), width.GetMax(), width.GetInc()), std::tuple(2, 30, 4));
    EXPECT_THAT([&] { width = 34; },
                Raises<OutOfRangeException>("node", 40, "Node \"Width\" takes values from 2 to 30, not 34."));
    EXPECT_THROW(width = -2, OutOfRangeException);
    // 12 lies within 2 to 30 but off the grid, as 12 - 2 is not a multiple of 4.
    EXPECT_THROW(width = 12, OutOfRangeException);
    EXPECT_THROW(map.Write("Width", "14.0"), InvalidArgumentException);
    EXPECT_EQ(map.Read("Raw"), "10");

    // The write to an integer target rounds: 99.6 becomes 100.
    map.Get<IFloat>("Scaled") = 99.6;
    EXPECT_EQ(width.GetMax(), 100);
    width = 34;
    EXPECT_EQ(map.Read("Raw"), "34");
    // 54 is on the grid and below the new maximum of 100, but Raw stops at 50. A write has to
    // satisfy the target as well as the node itself.
    EXPECT_THROW(width = 54, OutOfRangeException);
    // 0.4 is below the literal minimum of 0.5, 1e30 does not fit into a 64-bit integer, and NaN
    // lies in no range.
    for (const double value : {0.4, 1e30, std::nan("")}) {
        EXPECT_THROW(map.Get<IFloat>("Scaled") = value, OutOfRangeException) << value;
    }

    // Without verification 55 gets through, although it is above the 50 of Raw and off its grid. A
    // read complains only when it is asked to verify.
    width.SetValue(55, false);
    EXPECT_EQ(width.GetValue(), 55);
    EXPECT_THROW(width.GetValue(true), OutOfRangeException);
}

TEST(Node, AConverterOfVaryingSlopeLeavesItsLimitsToItsTarget) {
    // Its formulas read the register itself, so limits turned through them would allow only the present value.
    const std::string flag = Node("pVariable", "R", "Reg") + Tag("pValue", "Reg") +
                             Tag("FormulaFrom", "(R &amp; 4) &gt; 0") +
                             Tag("FormulaTo", "FROM ? (R | 4) : (R &amp; 3)");
    // The flag is bit 2 of the register. From 0x0B, writing 1 sets the bit and gives 0x0F; writing
    // 0 keeps only the two lowest bits and gives 0x03.
    SMemoryPort port;
    port.memory[0] = 0x0B;
    const CTestMap map(
        Node("Port", "Device", "") +
        Node("IntReg", "Reg",
             Tag("pPort", "Device") + Tag("AccessMode", "RW") + Tag("Address", "0") + Tag("Length", "1")) +
        Node("IntConverter", "Varying", flag + Tag("Slope", "Varying")) + Node("IntConverter", "Automatic", flag));
    map->Connect(&port, "Device");
    IInteger& varying = map.Get<IInteger>("Varying");
    // With the slope given as Varying, the converter reports the full 64-bit range and leaves
    // refusals to the register.
    EXPECT_EQ(std::pair(varying.GetMin(), varying.GetMax()), std::pair(INT64_MIN, INT64_MAX));
    varying = 1;
    EXPECT_EQ(port.memory[0], 0x0F);
    EXPECT_EQ(varying.GetValue(), 1);
    varying = 0;
    EXPECT_EQ(port.memory[0], 0x03);
    // The register now holds 0x03, so FormulaFrom gives 0 whatever limit is put in. The converter
    // without a stated slope therefore allows 0 only.
    EXPECT_THAT([&] { map.Get<IInteger>("Automatic") = 1; },
                Raises<OutOfRangeException>("node", 40, "Node \"Automatic\" takes values from 0 to 0, not 1."));
}

TEST(Node, AnIntegerThatListsItsValuesTakesNoOther) {
    const CTestMap map(
        Node("Integer", "Binning",
             Tag("Value", "1") + Tag("Min", "1") + Tag("pMax", "Top") + Tag("ValidValueSet", " 4;1 ; 0x2;8;4 ")) +
        Node("Integer", "Top", Tag("Value", "4")));
    IInteger& binning = map.Get<IInteger>("Binning");
    // The list comes back sorted, without the second 4, and cut to the limits: 8 is missing while
    // Top is 4. Blanks and hexadecimal numbers are accepted.
    EXPECT_EQ(binning.GetValidValues(), (std::vector<std::int64_t>{1, 2, 4}));
    binning = 4;
    // 3 is within the limits but not in the list, and 8 is in the list but above the limit. The
    // two error numbers keep these reasons apart.
    EXPECT_THAT([&] { binning = 3; }, Raises<OutOfRangeException>(
                                          "node", 130, "Node \"Binning\" takes only the values that it lists, not 3."));
    EXPECT_THAT([&] { binning = 8; }, Raises<OutOfRangeException>("node", 40));
    EXPECT_EQ(map.Read("Binning"), "4");

    binning.SetValue(3, false);
    EXPECT_EQ(binning.GetValue(), 3);
    EXPECT_THROW(binning.GetValue(true), OutOfRangeException);
    // The list is cut anew at each call, so raising Top to 8 brings the listed 8 back.
    map.Write("Top", "8");
    EXPECT_EQ(binning.GetValidValues(), (std::vector<std::int64_t>{1, 2, 4, 8}));
    binning = 8;
    CIntegerRefT<IInteger> reference;
    reference.SetReference(map->GetNode("Binning"));
    EXPECT_EQ(reference.GetValidValues(), binning.GetValidValues());
    // An empty result means that the node has no list, not that it takes no value.
    EXPECT_EQ(map.Get<IInteger>("Top").GetValidValues(), std::vector<std::int64_t>());
}

TEST(Node, ConditionsAndTheImposedModeRestrictAccess) {
    // WriteOnly serves as a condition that cannot be read, and as a target that can only be
    // written.
    const std::string others = Node("Boolean", "Yes", Tag("Value", "true")) + Node("Integer", "No", Tag("Value", "0")) +
                               Node("Integer", "WriteOnly", Tag("Value", "1") + Tag("ImposedAccessMode", "WO"));
    const std::string own = Tag("Value", "1");
    // Not implemented outranks not available. A condition that cannot be read counts against the
    // node: it is then not available, or locked. An imposed mode only narrows, so RW over a
    // write-only target stays WO. A lock takes writing away, which leaves a write-only node with
    // nothing and makes it NA.
    const std::pair<std::string, EAccessMode> cases[] = {
        {own + Tag("pIsImplemented", "Yes") + Tag("pIsAvailable", "Yes") + Tag("pIsLocked", "No"), RW},
        {own + Tag("pIsImplemented", "No") + Tag("pIsAvailable", "No"), NI},
        {own + Tag("pIsAvailable", "No"), NA},
        {own + Tag("pIsAvailable", "WriteOnly"), NA},
        {own + Tag("pIsLocked", "Yes"), RO},
        {own + Tag("pIsLocked", "WriteOnly"), RO},
        {Tag("pValue", "WriteOnly") + Tag("ImposedAccessMode", "RW"), WO},
        {Tag("pValue", "WriteOnly") + Tag("pIsLocked", "Yes"), NA},
    };
    for (const auto& [properties, mode] : cases) {
        SCOPED_TRACE(properties);
        const CTestMap map(others + Node("Integer", "N", properties));
        EXPECT_EQ(map.Get("N").GetAccessMode(), mode);
        if (!IsReadable(mode)) {
            EXPECT_THAT([&] { map.Read("N"); }, Raises<AccessException>("node", 10, "Node \"N\" is not readable."));
        }
        if (!IsWritable(mode)) {
            EXPECT_THAT([&] { map.Get("N").FromString("1", false); }, Raises<AccessException>("node", 20));
        }
    }
}

TEST(Node, BooleansCommandsAndStringsWriteThroughTheirLinks) {
    const CTestMap map(R"(
        <Integer Name="Raw"><Value>5</Value></Integer>
        <Boolean Name="Flag"><pValue>Raw</pValue><OnValue>0</OnValue><OffValue>5</OffValue></Boolean>
        <Command Name="Go"><pValue>Raw</pValue><CommandValue>42</CommandValue></Command>
        <String Name="Alias"><pValue>Text</pValue></String>
        <String Name="Text"><Value/></String>)");
    // The on and off values are swapped against the usual sense: Raw holds 5, the off value, so
    // the flag reads 0.
    EXPECT_EQ(map.Read("Flag"), "0");
    map.Write("Flag", "true");
    // Writing true stored the on value 0 in Raw, so the joined text is 0 followed by 1.
    EXPECT_EQ(map.Read("Raw") + map.Read("Flag"), "01");
    map.Write("Raw", "7");
    // 7 is neither the on nor the off value; a value other than the off value reads as true.
    EXPECT_EQ(map.Read("Flag"), "1");
    map.Get<ICommand>("Go").Execute();
    EXPECT_EQ(map.Read("Raw"), "42");
    map.Write("Alias", " a\tb ");
    // Blanks at both ends and the tab have to survive the write through the link.
    EXPECT_EQ(map.Read("Text") + map.Read("Alias"), " a\tb  a\tb ");
}

TEST(Node, IndexedValuesCopiesAliasesAndErrors) {
    const CTestMap map(R"(
        <Integer Name="Index"><Value>1</Value></Integer>
        <Float Name="Scale">
          <pIndex>Index</pIndex><ValueIndexed Index="1">1.5</ValueIndexed><pValueIndexed Index="2">Linked</pValueIndexed>
          <ValueDefault>9</ValueDefault><pAlias>Index</pAlias><DisplayNotation>Scientific</DisplayNotation>
        </Float>
        <Float Name="Linked"><Value>2.5</Value></Float>
        <Integer Name="Target"><Value>0</Value><pValueCopy>Copy</pValueCopy><pError>Error</pError><EventID>1F</EventID>
          <pSelected>Scale</pSelected></Integer>
        <Integer Name="Copy"><Value>0</Value></Integer>
        <Enumeration Name="Error"><pValue>Copy</pValue>
          <EnumEntry Name="None"><Value>0</Value></EnumEntry>
          <EnumEntry Name="Busy"><Value>5</Value><NumericValue>0.5</NumericValue></EnumEntry>
        </Enumeration>)");
    IFloat& scale = map.Get<IFloat>("Scale");
    std::string values;
    for (const char* index : {"1", "2", "3"}) {
        map.Write("Index", index);
        values += map.Read("Scale") + ' ';
    }
    // Index 1 picks the literal, 2 the linked node, and 3 has no entry and falls back to the
    // default.
    EXPECT_EQ(values, "1.5 2.5 9 ");
    // Index is still 3, so this write replaces the default 9. The later read at index 7, which has
    // no entry either, finds the 4.
    scale = 4;
    map.Write("Index", "2");
    scale = 5;
    EXPECT_EQ(map.Read("Linked"), "5");
    map.Write("Index", "7");
    EXPECT_EQ(map.Read("Scale"), "4");
    EXPECT_EQ(scale.GetDisplayNotation(), fnScientific);
    EXPECT_EQ(map.Get("Scale").GetNode()->GetAlias()->GetName(), "Index");
    // Scale does not name its selector; the link is found from pSelected in Target.
    NodeList_t selectors;
    map.Get("Scale").GetNode()->GetSelectingFeatures(selectors);
    ASSERT_EQ(selectors.size(), 1U);
    EXPECT_EQ(selectors[0]->GetName(), "Target");
    EXPECT_EQ(map.Get("Target").GetNode()->GetEventID(), "1F");

    map.Write("Target", "0");
    // Error reads Copy, which the write to Target fills. 0 means None and passes, while 5 means
    // Busy and raises after the values have been written, so Copy keeps the 5.
    EXPECT_THAT([&] { map.Write("Target", "5"); },
                Raises<RuntimeException>("node", 90, "Node \"Target\" reports the error \"Busy\"."));
    EXPECT_EQ(map.Read("Copy"), "5");
    EXPECT_EQ(CEnumEntryPtr(map.Get<IEnumeration>("Error").GetEntryByName("Busy"))->GetNumericValue(), 0.5);
}

// N writes to Held and to its copies. All of them have to accept the value before the first one is
// written, or a refusal would leave the targets with different values.
TEST(Node, AValueThatAnyCopyRefusesReachesNoTarget) {
    const std::string at = Tag("pPort", "Device") + Tag("AccessMode", "RW") + Tag("Address", "0");
    const std::string targets =
        Node("Port", "Device", "") + Node("IntReg", "Byte", at + Tag("Length", "1")) +
        Node("FloatReg", "Single", at + Tag("Length", "4")) + Node("Integer", "Wide", Tag("Value", "0")) +
        Node("Integer", "Fixed", Tag("Value", "0") + Tag("ImposedAccessMode", "RO")) +
        Node("Enumeration", "Mode", Tag("Value", "0") + Entries({"Off", "On"})) +
        Node("IntConverter", "Doubled",
             Tag("pValue", "Byte") + Tag("FormulaTo", "FROM * 2") + Tag("FormulaFrom", "TO / 2")) +
        Node("Boolean", "Flag", Tag("pValue", "Byte") + Tag("OnValue", "300"));
    // Each row has a target that refuses for a reason of its own. 300 is too large for a byte,
    // Fixed is read-only, and Mode does not take 2. Doubled turns 200 into 400 and Flag turns 1
    // into 300, so these two fail only at the byte behind them. 1e39 is beyond both a 64-bit
    // integer and a 4-byte float.
    const struct {
        const char* kind;
        std::string copies;
        const char* value;
    } cases[] = {
        {"Integer", Tag("pValueCopy", "Byte"), "300"},
        {"Integer", Tag("pValueCopy", "Wide") + Tag("pValueCopy", "Fixed"), "1"},
        {"Integer", Tag("pValueCopy", "Wide") + Tag("pValueCopy", "Mode"), "2"},
        {"Integer", Tag("pValueCopy", "Wide") + Tag("pValueCopy", "Doubled"), "200"},
        {"Integer", Tag("pValueCopy", "Wide") + Tag("pValueCopy", "Flag"), "1"},
        {"Float", Tag("pValueCopy", "Wide") + Tag("pValueCopy", "Single"), "1e39"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.copies);
        SMemoryPort port;
        const CTestMap map(targets + Node(row.kind, "Held", Tag("Value", "0")) +
                           Node(row.kind, "N", Tag("pValue", "Held") + row.copies));
        map->Connect(&port, "Device");
        // Takes the values of the nodes and the raw bytes together, so that a write to either kind
        // of target shows up.
        const auto state = [&] {
            std::string text;
            for (const char* name : {"Held", "Wide", "Fixed", "Mode"}) {
                text += map.Read(name) + ' ';
            }
            return text + std::string(port.memory.begin(), port.memory.end());
        };
        const std::string before = state();
        EXPECT_THROW(map.Write("N", row.value), GenICam::GenericException);
        EXPECT_EQ(state(), before);
    }
}

TEST(Node, ACommandIsDoneWhenItsValueReadsBackOtherwise) {
    const CTestMap map(R"(
        <Integer Name="Raw"><Value>0</Value></Integer>
        <Command Name="Go"><pValue>Raw</pValue><pCommandValue>Code</pCommandValue></Command>
        <Integer Name="Code"><Value>3</Value></Integer>
        <Command Name="Fixed"><Value>0</Value><CommandValue>1</CommandValue></Command>)");
    ICommand& go = map.Get<ICommand>("Go");
    go.Execute();
    EXPECT_EQ(map.Read("Raw"), "3");
    // Raw still holds the command value 3, which means that the command is running. It is done
    // once the value reads otherwise, here after 0 is written.
    EXPECT_FALSE(go.IsDone());
    map.Write("Raw", "0");
    EXPECT_TRUE(go.IsDone());
    map.Get<ICommand>("Fixed").Execute();
    // A command with a literal value and no link is done right after it ran.
    EXPECT_TRUE(map.Get<ICommand>("Fixed").IsDone());
}

TEST(Node, ACallWorksOutEachNodeOnceHoweverOftenItIsLinked) {
    // Each link reads the next one twice, or eight times, so that reading it anew each time would never finish.
    const auto converter = [](const std::string& formula) {
        // The formula is captured by copy, because the returned function is called after the
        // parameter it came from is gone.
        return [=](const std::string& next) {
            return Tag("pValue", next) + Node("pVariable", "X", next) + Tag("FormulaTo", "FROM") +
                   Tag("FormulaFrom", formula);
        };
    };
    const std::string number = Tag("Value", "1") + Tag("Min", "-3") + Tag("Max", "5");
    const std::string byte = Tag("pPort", "Device") + Tag("Length", "1");
    // With 12 links of eight reads, plain recursion would take 8^12 = 2^36 reads, and 2^40 with 40
    // links of two. The first formula sums X and ignores TO, so its minimum equals its value of
    // 2^36. The second multiplies TO by X = 1 and passes the minimum -3 on.
    const struct {
        int links;
        std::string kind;
        std::function<std::string(const std::string&)> link;
        std::string lastKind, last;
        std::int64_t value, min;
    } cases[] = {
        {12, "IntConverter", converter("X+X+X+X+X+X+X+X"), "Integer", number, std::int64_t{1} << 36,
         std::int64_t{1} << 36},
        {40, "IntConverter", converter("TO * X"), "Integer", number, 1, -3},
        {40, "Integer",
         [](const std::string& next) {
             return Tag("pIndex", next) + Tag("ValueDefault", "0") +
                    std::string("<pValueIndexed Index='1'>").append(next).append("</pValueIndexed>");
         },
         "Integer", number, 1, -3},
        {40, "IntReg", [&](const std::string& next) { return byte + Tag("pAddress", next) + Tag("pIndex", next); },
         "IntReg", byte + Tag("Address", "1"), 1, 0},
    };
    const auto name = [](int link) { return std::string("N").append(std::to_string(link)); };
    for (const auto& row : cases) {
        std::string nodes = Node("Port", "Device", "");
        for (int i = 0; i < row.links; ++i) {
            // Node i links to node i + 1; the last one, added after the loop, holds the number
            // that ends the chain.
            nodes += Node(row.kind, name(i), row.link(name(i + 1)));
        }
        nodes += Node(row.lastKind, name(row.links), row.last);
        SCOPED_TRACE(nodes.substr(0, 300));
        SMemoryPort port;
        // In the register chain the last node reads the 1 at address 1. Each node before it adds
        // the next value as address and as index, 1 + 1 = 2, and reads the 1 at address 2.
        port.memory = {0, 1, 1, 0};
        const CTestMap map(nodes);
        map->Connect(&port, "Device");
        IInteger& first = map.Get<IInteger>("N0");
        EXPECT_EQ(first.GetMin(), row.min);
        EXPECT_EQ(first.GetValue(), row.value);
    }
}

// Raw starts at the value of Slow, and Turbo can be chosen only while Cooled is true.
const std::string kMode = R"(
    <Enumeration Name="Mode">
      <EnumEntry Name="Slow"><Value>10</Value></EnumEntry>
      <EnumEntry Name="Fast"><Value>20</Value></EnumEntry>
      <EnumEntry Name="Turbo"><pIsAvailable>Cooled</pIsAvailable><Value>30</Value></EnumEntry>
      <pValue>Raw</pValue>
    </Enumeration>
    <Integer Name="Raw"><Value>10</Value></Integer>
    <Boolean Name="Cooled"><Value>0</Value></Boolean>)";

TEST(Node, AnEnumerationTakesItsAvailableEntriesOnly) {
    const CTestMap map(kMode);
    EXPECT_THROW(map.Write("Mode", "Turbo"), AccessException);
    // Names of entries are compared with regard to case.
    EXPECT_THROW(map.Write("Mode", "slow"), InvalidArgumentException);
    EXPECT_THROW(map.Get<IEnumeration>("Mode").SetIntValue(11), InvalidArgumentException);
    map.Write("Cooled", "1");
    map.Write("Mode", "Turbo");
    EXPECT_EQ(map.Read("Raw"), "30");
    // No entry has the value 11, so Raw accepts it but reading Mode as text has to fail.
    map.Write("Raw", "11");
    EXPECT_THAT([&] { map.Read("Mode"); }, Raises<InvalidArgumentException>("node", 70));
}

TEST(Reference, AnEnumeratorStandsForTheEntryOfItsName) {
    // The enumerators stand in another order than the entries and have other values, so only a
    // match by name can work. The fixed underlying type makes the conversion of 2 below well
    // defined.
    enum EMode : int { Mode_Fast, Mode_Slow };
    const CTestMap map(kMode);
    CEnumerationTRef<EMode> reference;
    IEnumerationT<EMode>& mode = reference;
    EXPECT_THAT([&] { mode = Mode_Fast; },
                Raises<AccessException>("references", 10, "Feature not present (reference not valid)"));

    // The names go by the value of the enumerator: Fast is 0 and Slow is 1. Raw holds 10, which is
    // Slow, and so reads as Mode_Slow.
    reference.SetReference(map->GetNode("Mode"), {"Fast", "Slow"});
    EXPECT_EQ(mode.GetValue(), Mode_Slow);
    mode = Mode_Fast;
    EXPECT_EQ(mode.GetIntValue(), 20);
    EXPECT_EQ(mode.GetNode()->GetName(), "Mode");
    // 2 is past the end of the two names.
    EXPECT_THROW(mode = EMode(2), InvalidArgumentException);
    map.Write("Raw", "30");
    // 30 belongs to Turbo, an entry of the map for which no enumerator was named.
    EXPECT_THROW(mode.GetValue(), InvalidArgumentException);
}

}  // namespace
}  // namespace Kavrel::Test
