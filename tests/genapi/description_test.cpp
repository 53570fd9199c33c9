#include "memoryport.h"
#include "support/errors.h"
#include "support/nodemaps.h"

namespace Kavrel::Test {
namespace {

using namespace GenApi;
using testing::HasSubstr;

TEST(Description, AFaultNamesItsPlace) {
    const std::string one = Tag("Value", "1");
    const std::string port = Node("Port", "P", "") + "<StructReg><pPort>P</pPort><Address>0</Address>";
    const std::pair<std::string, const char*> cases[] = {
        {"\n\n<Integer Name='A'></Float>", "Malformed XML in line 3"},
        {"\n" + Node("Gadget", "A", ""), "Unknown node kind <Gadget> in line 2"},
        {"\n" + Tag("Group", "\n" + Node("Widget", "A", "")), "Unknown node kind <Widget> in line 3"},
        {"\n<Integer/>", "<Integer> in line 2 has no name"},
        {Node("Integer", "A", one) + Node("Float", "A", one), "\"A\" is described twice"},
        {Node("Integer", "A", ""), "\"A\" in line 1 lacks <Value>"},
        {Node("Integer", "A", one + one), "\"A\" has more than one <Value>"},
        {Node("Integer", "A", one + Tag("pIndexed", "A")), "\"A\" has the unsupported element <pIndexed>"},
        {Node("Node", "A", one), "\"A\" has the unsupported element <Value>"},
        {Node("Integer", "A", one + Tag("DisplayNotation", "Fixed")),
         "\"A\" has the unsupported element <DisplayNotation>"},
        {Node("Integer", "A", one + Tag("ValidValueSet", "1;;2")),
         "\"A\" has a bad <ValidValueSet> in line 1: \"1;;2\""},
        {Node("Integer", "A", one + Tag("ValidValueSet", " ")), "\"A\" has a bad <ValidValueSet>"},
        {Node("Port", "A", Tag("pChunkID", "B")), "\"A\" links by <pChunkID> in line 1 to the missing node \"B\""},
        {Node("DcamLock", "A", Node("IntKey", "B", "")), "\"A\" has the unsupported element <IntKey>"},
        {"\n<ConfRom Name='A'>\n<TextDesc/></ConfRom>", "<TextDesc> in line 3 has no name"},
        {Node("Integer", "A", Tag("Value", "1x")), "\"A\" has a bad <Value> in line 1: \"1x\""},
        {Node("Float", "A", Tag("Value", "inf")), "\"A\" has a bad <Value>"},
        {Node("Integer", "A", one + Tag("Visibility", "%s")), "\"A\" has a bad <Visibility> in line 1: \"%s\""},
        {Node("Integer", "A", Tag("pValue", "B")), "\"A\" links by <pValue> in line 1 to the missing node \"B\""},
        {Node("Integer", "A", one + Tag("pSelected", "B")),
         "\"A\" links by <pSelected> in line 1 to the missing node \"B\""},
        {Node("SmartFeature", "A", Tag("pAdvFeatureLock", "B")),
         "<pAdvFeatureLock> in line 1 to the missing node \"B\""},
        {Node("ConfRom", "A", Tag("pPort", "A")), "\"A\", which is of the wrong kind"},
        {Node("Integer", "A", Tag("pValue", "B")) + Node("String", "B", one), "\"B\", which is of the wrong kind"},
        {Node("Integer", "A", one + Tag("pIsLocked", "A")), "\"A\" in line 1 closes a circle of links through \"A\""},
        {Node("Category", "A", Tag("pFeature", "A")), "\"A\" in line 1 closes a circle"},
        {Node("Integer", "A", one + Tag("pMax", "B")) +
             Node("IntSwissKnife", "B", Node("pVariable", "V", "A") + Tag("Formula", "V")),
         "\"B\" in line 1 closes a circle of links through \"A\""},
        {port + Tag("Length", "9") + Node("StructEntry", "A", Tag("Bit", "0")) + "</StructReg>",
         "\"A\" has a bad <Length>"},
        {port + Tag("Length", "1") + Node("StructEntry", "A", Tag("Bit", "8")) + "</StructReg>",
         "\"A\" has a bad <Bit>"},
        {port + Tag("Length", "1") + Node("StructEntry", "A", Tag("LSB", "3") + Tag("MSB", "2")) + "</StructReg>",
         "\"A\" has a bad <MSB>"},
    };
    for (const auto& row : cases) {
        EXPECT_THAT([&] { CTestMap{row.first}; }, testing::ThrowsMessage<RuntimeException>(HasSubstr(row.second)));
    }
    for (const std::string text : {"", "<Other/>"}) {
        EXPECT_THROW((void)CNodeMapFactory(ContentType_Xml, text.data(), text.size()).CreateNodeMap(),
                     RuntimeException);
    }
}

TEST(Description, EachRefusalGivesTheLineOfTheFault) {
    // The nodes begin in line 2.
    std::string chain;
    for (int i = 0; i <= 65; ++i) {
        chain += '\n' + Node("Integer", 'C' + std::to_string(i),
                             i < 65 ? Tag("pValue", 'C' + std::to_string(i + 1)) : Tag("Value", "1"));
    }
    const std::string port = "\n<Port Name='P'/>\n<StructReg>\n<pPort>P</pPort>\n<Address>0</Address>\n";
    const std::pair<std::string, const char*> cases[] = {
        {"\n<Integer Name='I'>\n<pValue>Nope</pValue></Integer>",
         "Node \"I\" links by <pValue> in line 3 to the missing node \"Nope\"."},
        {"\n<Port Name='P'/><IntReg Name='R'><pPort>P</pPort>\n<pIndex pOffset='Nope'>R</pIndex></IntReg>",
         "<pOffset> in line 3 to the missing node"},
        {"\n<Integer Name='I'>\n<pValue>S</pValue></Integer>\n" + Node("String", "S", Tag("Value", "a")),
         "Node \"I\" links by <pValue> in line 3 to \"S\", which is of the wrong kind."},
        {chain, "Node \"C65\" in line 67 is in a chain of more than 64 links."},
        {"\n\n<Integer Name='A'><Value>1</Value>\n<pIsLocked>A</pIsLocked></Integer>",
         "Node \"A\" in line 3 closes a circle of links through \"A\"."},
        {"\n" + Node("Integer", "A", Tag("Value", "1")) + "\n\n" + Node("Float", "A", Tag("Value", "1")),
         "Node \"A\" is described twice, in lines 2 and 4."},
        {"\n\n<Integer Name='A'></Integer>", "Node \"A\" in line 3 lacks <Value>."},
        {"\n<Integer Name='A'>\n<Value>1</Value>\n<pIndexed>A</pIndexed></Integer>",
         "Node \"A\" has the unsupported element <pIndexed> in line 4."},
        {"\n<Integer Name='A'>\n<Value>1</Value>\n<Value>2</Value></Integer>",
         "Node \"A\" has more than one <Value>, in lines 3 and 4."},
        {"\n<Integer Name='A'>\n<Value>1x</Value></Integer>", "Node \"A\" has a bad <Value> in line 3: \"1x\"."},
        {"\n<Integer Name='A'><pIndex>A</pIndex>\n<ValueIndexed Index='1'>x</ValueIndexed></Integer>",
         "<ValueIndexed> in line 3: \"x\""},
        {"\n<Integer Name='A'><pIndex>A</pIndex><ValueDefault>0</ValueDefault>\n"
         "<ValueIndexed Index='y'>1</ValueIndexed></Integer>",
         "<Index> in line 3: \"y\""},
        {"\n<Port Name='P'/><IntReg Name='A'><pPort>P</pPort>\n<pIndex Offset='z'>A</pIndex></IntReg>",
         "<Offset> in line 3: \"z\""},
        {"\n<IntSwissKnife Name='F'>\n<Constant Name='K'>x</Constant><Formula>K</Formula></IntSwissKnife>",
         "<Constant> in line 3: \"x\""},
        {port + "<Length>1</Length>\n" + Node("StructEntry", "E", "\n" + Tag("Bit", "8")) + "</StructReg>",
         "Node \"E\" has a bad <Bit> in line 8: \"8\"."},
        {port + "\n<Length>0</Length>" + Node("StructEntry", "E", Tag("Bit", "0")) + "</StructReg>",
         "Node \"E\" has a bad <Length> in line 7: \"0\"."},
        {"\n<Port Name='P'/><FloatReg Name='F'><pPort>P</pPort><Address>0</Address>\n<Length>2</Length></FloatReg>",
         "Node \"F\" has a bad <Length> in line 3: \"2\"."},
        {"\n<IntSwissKnife Name='F'>\n<Formula>1 +</Formula></IntSwissKnife>",
         "The formula of \"F\" in line 3 has no operand at position 4."},
        {"\n<IntSwissKnife Name='F'><Formula>E</Formula>\n<Expression Name='E'>(1</Expression></IntSwissKnife>",
         "The expression \"E\" of \"F\" in line 3 has no \")\" at position 3."},
        {"\n<Port Name='P'/><IntReg Name='R'><pPort>P</pPort>\n"
         "<IntSwissKnife><Formula>1 +</Formula></IntSwissKnife></IntReg>",
         "The formula of \"R\" in line 3 has no operand at position 4."},
    };
    for (const auto& [nodes, message] : cases) {
        EXPECT_THAT([&nodes = nodes] { CTestMap{nodes}; },
                    testing::ThrowsMessage<GenICam::GenericException>(HasSubstr(message)))
            << nodes;
    }
    const std::string wrongRoot = "<?xml version='1.0'?>\n<!-- c -->\n<Other/>";
    EXPECT_THAT([&] { (void)CNodeMapFactory(ContentType_Xml, wrongRoot.data(), wrongRoot.size()).CreateNodeMap(); },
                Raises<RuntimeException>("nodemapfactory", 40,
                                         "The root element is <Other> in line 3, not <RegisterDescription>."));
}

TEST(Description, TheTextOfAnElementIsAllItsCharacterData) {
    // Comments and processing instructions stand between the pieces of a text, CDATA sections are pieces of it.
    const std::string target =
        Node("Integer", "Target", Tag("Value", "5")) + Node("Integer", "USER", Tag("Value", "3"));
    const std::pair<std::string, const char*> cases[] = {
        {Node("Integer", "K", Tag("Value", "4<!-- c -->2")), "42"},
        {Node("Integer", "K", Tag("Value", "1<![CDATA[2]]>")), "12"},
        {Node("Integer", "K", Tag("Value", "1<?x y?>2")), "12"},
        {Node("String", "K", Tag("Value", " a<!-- c --> <?x?>b ")), "a b"},
        {Node("IntSwissKnife", "K", Node("pVariable", "A", "Target") + Tag("Formula", "(A <![CDATA[<]]> 6) * 7")), "7"},
        {Node("IntSwissKnife", "K",
              Node("pVariable", "USER", "USER") + Tag("Formula", "(((<!-- ABSCTRL &amp;&amp; -->USER )) )? 1 : 0")),
         "1"},
        {Node("Integer", "K", Tag("pValue", "Tar<![CDATA[get]]>")), "5"},
        {Node("IntSwissKnife", "K", Node("pVariable", "A", "Tar<!-- c -->get") + Tag("Formula", "A")), "5"},
        {Node("IntSwissKnife", "K",
              Node("Constant", "C", "1<?x?>0") + Node("Expression", "E", "C <![CDATA[<<]]> 1") + Tag("Formula", "E")),
         "20"},
        {Node("Integer", "K",
              "<pIndex>US<!-- c -->ER</pIndex><ValueIndexed Index='3'>6<![CDATA[1]]></ValueIndexed>" +
                  Tag("ValueDefault", "0")),
         "61"},
        {Node("Enumeration", "K",
              Tag("Value", "1") + Node("EnumEntry", "Off", Tag("Value", "0")) +
                  Node("EnumEntry", "On", Tag("Value", "0<!-- c -->1"))),
         "On"},
    };
    for (const auto& [nodes, value] : cases) {
        SCOPED_TRACE(nodes);
        const CTestMap map(target + nodes);
        EXPECT_EQ(map.Read("K"), value);
    }
    const CTestMap map(Node(
        "Integer", "K",
        Tag("Value", "1") + Tag("DisplayName", "Frame<!-- c --> Rate") + Tag("ImposedAccessMode", "R<![CDATA[O]]>")));
    EXPECT_EQ(map->GetNode("K")->GetDisplayName(), "Frame Rate");
    EXPECT_EQ(map.Get("K").GetAccessMode(), RO);
}

TEST(Description, GroupsAndOtherElementsMayNestToAnyDepth) {
    // Far deeper than the stack of a walk that took a call for each level.
    const auto nest = [](const std::string& tag, const std::string& inside) {
        constexpr int kLevels = 50000;
        std::string text;
        for (int level = 0; level < kLevels; ++level) {
            text += '<' + tag + '>';
        }
        text += inside;
        for (int level = 0; level < kLevels; ++level) {
            text += "</" + tag + '>';
        }
        return text;
    };
    const auto integer = [](const std::string& name, const std::string& more = "") {
        return Node("Integer", name, Tag("Value", "1") + more);
    };
    const CTestMap map(Tag("Group", integer("A") + nest("Group", integer("B")) + integer("C")) +
                       integer("D", Tag("Extension", nest("Any", ""))));
    NodeList_t nodes;
    map->GetNodes(nodes);
    std::string names;
    for (const INode* node : nodes) {
        names += node->GetName() + map.Read(node->GetName().str());
    }
    EXPECT_EQ(names, "A1B1C1D1");
}

TEST(Description, TakesTheElementsThatOnlySomeKindsHave) {
    const std::string reg = Tag("pPort", "Device") + Tag("Address", "0") + Tag("Length", "4");
    const std::string display = Tag("DisplayNotation", "Fixed") + Tag("DisplayPrecision", "3");
    const std::pair<std::string, const char*> cases[] = {
        {Node("Port", "Device", "") + Node("FloatReg", "F", reg + display), "1.5"},
        {Node("Port", "Device", Tag("pChunkID", "Id")) + Node("Integer", "Id", Tag("Value", "7")) +
             Node("FloatReg", "F", reg),
         "1.5"},
        {Node("Integer", "F", Tag("Value", "4") + Tag("ValidValueSet", "1;2;4")), "4"},
    };
    for (const auto& [nodes, value] : cases) {
        SCOPED_TRACE(nodes);
        SMemoryPort port;
        port.memory = {0, 0, 0xC0, 0x3F};
        const CTestMap map(nodes);
        map->Connect(&port, "Device");
        EXPECT_EQ(map.Read("F"), value);
    }
    const CTestMap map(cases[0].first);
    const IFloat& single = map.Get<IFloat>("F");
    EXPECT_EQ(std::pair(single.GetDisplayNotation(), single.GetDisplayPrecision()),
              std::pair(fnFixed, std::int64_t{3}));
}

/// N0 is 1. Each further node links to the one before it four times, and has twice its value.
std::string Diamonds(int levels, bool topFirst) {
    std::string nodes = Node("Integer", "N0", Tag("Value", "1"));
    for (int level = 1; level <= levels; ++level) {
        const std::string below = 'N' + std::to_string(level - 1);
        const std::string node =
            Node("SwissKnife", 'N' + std::to_string(level),
                 Tag("pIsImplemented", below) + Tag("pIsAvailable", below) + Node("pVariable", "A", below) +
                     Node("pVariable", "B", below) + Tag("Formula", "A + B"));
        nodes.insert(topFirst ? 0 : nodes.size(), node);
    }
    return nodes;
}

TEST(Description, ANodeThatManyLinkToIsWorkedOutOnce) {
    const CTestMap map(Diamonds(64, true));
    EXPECT_EQ(map.Get<IFloat>("N64").GetValue(), 0x1p64);
    map.Write("N0", "0");
    EXPECT_EQ(map.Get("N64").GetAccessMode(), NI);
}

TEST(Description, TooLongAChainIsRefusedInEitherOrder) {
    for (const bool topFirst : {true, false}) {
        EXPECT_THAT([&] { CTestMap{Diamonds(65, topFirst)}; }, Raises<RuntimeException>("nodemapfactory", 150));
    }
}

TEST(Description, GivesWhatADisplayShows) {
    const CTestMap map(R"(
        <Category Name="Root"><pFeature>Rate</pFeature><pFeature>Root2</pFeature></Category>
        <Category Name="Root2"/>
        <Float Name="Rate" NameSpace="Standard">
          <ToolTip>Tip</ToolTip><Description>a &lt; b</Description><DisplayName>Frame Rate</DisplayName>
          <Visibility>Guru</Visibility><PollingTime>250</PollingTime>
          <Value>1</Value><Unit>Hz</Unit><Representation>Linear</Representation>
        </Float>)");
    NodeList_t features;
    map.Get<ICategory>("Root").GetFeatures(features);
    ASSERT_EQ(features.size(), 2U);
    const INode& rate = *features[0];
    EXPECT_EQ(rate.GetDisplayName() + "|" + rate.GetToolTip() + "|" + rate.GetDescription(), "Frame Rate|Tip|a < b");
    EXPECT_EQ(rate.GetVisibility(), Guru);
    EXPECT_EQ(rate.GetNameSpace(), Standard);
    EXPECT_EQ(rate.GetPollingTime(), 250);
    EXPECT_EQ(map.Get<IFloat>("Rate").GetUnit(), "Hz");
    EXPECT_EQ(features[1]->GetDisplayName(), "Root2");
}

}  // namespace
}  // namespace Kavrel::Test
