/*
 * Runs a camera description that mixes nodes of an IEEE 1394 bus with plain registers, and checks
 * that the map builds and works while the bus nodes count as not implemented. Each test connects a
 * new map to a port of eight zero bytes, writes through the map, and compares bytes, texts or
 * access modes. Features that take their value, address, length or condition from a bus node must
 * refuse access and leave the port alone. A saved bag has to leave such features out and still
 * load into a second camera.
 */
#include <kavrel/genapi/featurebag.h>
#include <kavrel/genapi/pointer.h>

#include <sstream>

#include "memoryport.h"
#include "support/errors.h"
#include "support/nodemaps.h"

namespace Kavrel::Test {
namespace {

using namespace GenApi;

/// A camera on an IEEE 1394 bus. What its bus nodes would give is marked.
const std::string kCamera = R"(
    <Category Name="Root">
      <pFeature>Info</pFeature><pFeature>Width</pFeature><pFeature>VideoMode</pFeature><pFeature>ConfRom</pFeature>
    </Category>
    <Node Name="Info"><DisplayName>Camera information</DisplayName><pIsImplemented>Width</pIsImplemented></Node>
    <Port Name="Device"/>
    <ConfRom Name="ConfRom">
      <ToolTip>The directories of the configuration ROM</ToolTip><Visibility>Guru</Visibility>
      <Unit>0xA02D</Unit><Cachable>WriteThrough</Cachable><PollingTime>1000</PollingTime><pPort>Device</pPort>
      <TextDesc Name="VendorText"><Key>0x81</Key></TextDesc>
      <IntKey Name="UnitSpecId"><Key>0x12</Key></IntKey>
      <IntKey Name="CommandBase"><DisplayName>Command base</DisplayName><Key>0x40</Key></IntKey>
    </ConfRom>
    <AdvFeatureLock Name="FeatureLock">
      <FeatureID>0x30CA7BE12</FeatureID><Timeout>10</Timeout><pPort>Device</pPort>
    </AdvFeatureLock>
    <SmartFeature Name="AbsShutterCsr">
      <FeatureID>{6E2F03B8-9A41-4C7D-B5E0-1F8A2D3C4B59}</FeatureID><pAdvFeatureLock>FeatureLock</pAdvFeatureLock>
      <pPort>Device</pPort>
    </SmartFeature>
    <DcamLock Name="ModeLock"><Address>0xF0F00600</Address><Length>4</Length><pPort>Device</pPort></DcamLock>
    <TextDesc Name="ModelText"><pIsImplemented>Width</pIsImplemented><Key>0x82</Key></TextDesc>
    <IntKey Name="NodeVendorId"><Key>0x03</Key><pInvalidator>Width</pInvalidator></IntKey>

    <IntReg Name="Width">
      <Streamable>Yes</Streamable><pPort>Device</pPort><Address>0</Address><Length>2</Length><AccessMode>RW</AccessMode>
      <pInvalidator>Info</pInvalidator>
    </IntReg>
    <Enumeration Name="VideoMode">
      <Streamable>Yes</Streamable><pValue>ModeValue</pValue><pSelected>Width</pSelected><pSelected>ModeLock</pSelected>
      <EnumEntry Name="Mode0"><Value>0</Value></EnumEntry>
      <EnumEntry Name="Mode1"><Value>1</Value></EnumEntry>
      <EnumEntry Name="Mode7"><Value>7</Value><pIsAvailable>FeatureLock</pIsAvailable></EnumEntry>
    </Enumeration>
    <IntReg Name="ModeValue">
      <pPort>Device</pPort><Address>2</Address><Length>1</Length><AccessMode>RW</AccessMode>
    </IntReg>

    <IntReg Name="Shutter">
      <Streamable>Yes</Streamable><pPort>Device</pPort><pAddress>CommandBase</pAddress><Address>0x81C</Address>
      <Length>4</Length><AccessMode>RW</AccessMode>
    </IntReg>
    <FloatReg Name="AbsShutterValue">
      <pPort>Device</pPort><pAddress>AbsShutterCsr</pAddress><Address>8</Address><Length>4</Length>
      <AccessMode>RW</AccessMode>
    </FloatReg>
    <Float Name="AbsShutter"><Streamable>Yes</Streamable><pValue>AbsShutterValue</pValue></Float>
    <Integer Name="UnitSpec"><Streamable>Yes</Streamable><pValue>UnitSpecId</pValue></Integer>
    <IntReg Name="Gain">
      <Streamable>Yes</Streamable><pIsAvailable>FeatureLock</pIsAvailable><pPort>Device</pPort><Address>3</Address>
      <Length>1</Length><AccessMode>RW</AccessMode>
    </IntReg>
    <Boolean Name="Present"><Streamable>Yes</Streamable><pIsImplemented>ModeLock</pIsImplemented><Value>1</Value></Boolean>
    <IntSwissKnife Name="VendorCheck"><pVariable Name="V">NodeVendorId</pVariable><Formula>V + 1</Formula></IntSwissKnife>
    <StringReg Name="Label">
      <Streamable>Yes</Streamable><pPort>Device</pPort><Address>4</Address><pLength>UnitSpecId</pLength>
      <AccessMode>RW</AccessMode>
    </StringReg>)";

// Each name here must be a node of kCamera, since the first test asserts that the map finds it. A
// bus node added to the description is checked only once it is listed here.
const char* const kBusNodes[] = {"ConfRom",       "VendorText", "UnitSpecId", "CommandBase", "FeatureLock",
                                 "AbsShutterCsr", "ModeLock",   "ModelText",  "NodeVendorId"};

TEST(IidcCamera, BuildsWithItsBusNodesNotImplemented) {
    SMemoryPort port;
    const CTestMap map(kCamera);
    map->Connect(&port, "Device");
    for (const char* name : kBusNodes) {
        SCOPED_TRACE(name);
        INode* node = map->GetNode(name);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetAccessMode(), NI);
        // A bus node stays in the map as a plain node, but it offers no value interface, so code
        // that asks for a value gets an invalid pointer.
        EXPECT_FALSE(CValuePtr(node).IsValid());
    }
    const INode& confRom = *map->GetNode("ConfRom");
    EXPECT_EQ(confRom.GetToolTip() + "|" + map->GetNode("CommandBase")->GetDisplayName(),
              "The directories of the configuration ROM|Command base");
    EXPECT_EQ(confRom.GetVisibility(), Guru);
    EXPECT_EQ(confRom.GetPollingTime(), 1000);

    const INode& info = *map->GetNode("Info");
    NodeList_t features;
    map.Get<ICategory>("Root").GetFeatures(features);
    // Root names four features and all four come back in the order of the description. A node that
    // is not implemented is not dropped from its category.
    ASSERT_EQ(features.size(), 4U);
    EXPECT_EQ(features[0], &info);
    EXPECT_EQ(features[3], &confRom);

    map.Write("Width", "640");
    map.Write("VideoMode", "Mode1");
    // 640 is 0x0280 and lies low byte first at address 0, giving 0x80 and 2. Mode1 puts its value
    // 1 into the one byte at address 2.
    EXPECT_EQ(port.memory, Bytes({0x80, 2, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(map.Read("Width") + map.Read("VideoMode"), "640Mode1");
    // Mode7 takes its availability from FeatureLock, which is not implemented, so the entry is
    // refused although its value 7 would fit the register.
    EXPECT_THAT([&] { map.Write("VideoMode", "Mode7"); }, Raises<AccessException>("node", 80));
    EXPECT_EQ(info.GetDisplayName(), "Camera information");
    EXPECT_EQ(info.GetAccessMode(), RO);
    // Info is implemented only while Width is not zero: 640 gave RO above, and 0 has to turn it to
    // NI.
    map.Write("Width", "0");
    EXPECT_EQ(info.GetAccessMode(), NI);
}

TEST(IidcCamera, WhatDependsOnABusNodeIsNotImplementedOrNotAvailable) {
    SMemoryPort port;
    const CTestMap map(kCamera);
    map->Connect(&port, "Device");
    // The kind of link decides the mode. A node whose pValue or pIsImplemented leads to a bus node
    // becomes NI, while one that needs it for an address, a length, a formula variable or its
    // availability becomes NA. AbsShutter gets NA at second hand, through AbsShutterValue.
    const std::pair<const char*, EAccessMode> dependents[] = {
        {"Shutter", NA}, {"AbsShutterValue", NA}, {"AbsShutter", NA},  {"UnitSpec", NI},
        {"Gain", NA},    {"Present", NI},         {"VendorCheck", NA}, {"Label", NA},
    };
    for (const auto& [name, mode] : dependents) {
        SCOPED_TRACE(name);
        EXPECT_EQ(map.Get(name).GetAccessMode(), mode);
        // The expected message is put together with +, which needs a string and not two character
        // pointers.
        const std::string feature = name;
        EXPECT_THAT([&] { map.Read(feature); },
                    Raises<AccessException>("node", 10, "Node \"" + feature + "\" is not readable."));
        // The second argument switches off the check of the value, but not the check of access.
        EXPECT_THROW(map.Get(name).FromString("1", false), AccessException);
    }
    // None of the refused writes may have changed a byte.
    EXPECT_EQ(port.memory, Bytes(8));
}

TEST(IidcCamera, ASaveLeavesOutTheBusNodesAndWhatDependsOnThem) {
    SMemoryPort port;
    const CTestMap map(kCamera);
    map->Connect(&port, "Device");
    map.Write("Width", "32");
    CFeatureBag bag;
    // The count equals the six lines compared below. Shutter, Gain, Label and the other streamable
    // features that depend on a bus node add none.
    EXPECT_EQ(bag.StoreToBag(map), 6);
    std::ostringstream text;
    text << bag;
    // VideoMode selects Width, so Width is stored once for each available mode, and Mode7 is
    // passed over. The next line returns the selector to Mode0, and the last one stores VideoMode
    // as a feature of its own.
    EXPECT_THAT(text.str(), testing::EndsWith("Test\nVideoMode\tMode0\nWidth\t32\nVideoMode\tMode1\nWidth\t32\n"
                                              "VideoMode\tMode0\nVideoMode\tMode0\n"));

    SMemoryPort otherPort;
    const CTestMap other(kCamera);
    other->Connect(&otherPort, "Device");
    gcstring_vector errors;
    EXPECT_TRUE(bag.LoadFromBag(other, true, &errors)) << testing::PrintToString(errors);
    // The second port began with zeros, so equal memory shows that the bag alone carried over the
    // width of 32.
    EXPECT_EQ(otherPort.memory, port.memory);
}

}  // namespace
}  // namespace Kavrel::Test
