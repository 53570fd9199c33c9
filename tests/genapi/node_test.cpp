#include <kavrel/genapi/references.h>

#include <cmath>

#include "support/errors.h"
#include "support/nodemaps.h"

namespace Kavrel::Test {
namespace {

using namespace GenApi;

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
    EXPECT_THROW(width = 12, OutOfRangeException);
    EXPECT_THROW(map.Write("Width", "14.0"), InvalidArgumentException);
    EXPECT_EQ(map.Read("Raw"), "10");

    map.Get<IFloat>("Scaled") = 99.6;
    EXPECT_EQ(width.GetMax(), 100);
    width = 34;
    EXPECT_EQ(map.Read("Raw"), "34");
    EXPECT_THROW(width = 54, OutOfRangeException);
    for (const double value : {0.4, 1e30, std::nan("")}) {
        EXPECT_THROW(map.Get<IFloat>("Scaled") = value, OutOfRangeException) << value;
    }

    width.SetValue(55, false);
    EXPECT_EQ(width.GetValue(), 55);
    EXPECT_THROW(width.GetValue(true), OutOfRangeException);
}

TEST(Node, ConditionsAndTheImposedModeRestrictAccess) {
    const std::string others = Node("Boolean", "Yes", Tag("Value", "true")) + Node("Integer", "No", Tag("Value", "0")) +
                               Node("Integer", "WriteOnly", Tag("Value", "1") + Tag("ImposedAccessMode", "WO"));
    const std::string own = Tag("Value", "1");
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
    EXPECT_EQ(map.Read("Flag"), "0");
    map.Write("Flag", "true");
    EXPECT_EQ(map.Read("Raw") + map.Read("Flag"), "01");
    map.Get<ICommand>("Go").Execute();
    EXPECT_EQ(map.Read("Raw"), "42");
    map.Write("Alias", " a\tb ");
    EXPECT_EQ(map.Read("Text") + map.Read("Alias"), " a\tb  a\tb ");
}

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
    EXPECT_THROW(map.Write("Mode", "slow"), InvalidArgumentException);
    EXPECT_THROW(map.Get<IEnumeration>("Mode").SetIntValue(11), InvalidArgumentException);
    map.Write("Cooled", "1");
    map.Write("Mode", "Turbo");
    EXPECT_EQ(map.Read("Raw"), "30");
    map.Write("Raw", "11");
    EXPECT_THAT([&] { map.Read("Mode"); }, Raises<InvalidArgumentException>("node", 70));
}

TEST(Reference, AnEnumeratorStandsForTheEntryOfItsName) {
    enum EMode : int { Mode_Fast, Mode_Slow };
    const CTestMap map(kMode);
    CEnumerationTRef<EMode> reference;
    IEnumerationT<EMode>& mode = reference;
    EXPECT_THAT([&] { mode = Mode_Fast; },
                Raises<AccessException>("references", 10, "Feature not present (reference not valid)"));

    reference.SetReference(map->GetNode("Mode"), {"Fast", "Slow"});
    EXPECT_EQ(mode.GetValue(), Mode_Slow);
    mode = Mode_Fast;
    EXPECT_EQ(mode.GetIntValue(), 20);
    EXPECT_EQ(mode.GetNode()->GetName(), "Mode");
    EXPECT_THROW(mode = EMode(2), InvalidArgumentException);
    map.Write("Raw", "30");
    EXPECT_THROW(mode.GetValue(), InvalidArgumentException);
}

}  // namespace
}  // namespace Kavrel::Test
