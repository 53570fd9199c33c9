#include "cameras.h"
#include "comparison.h"
#include "support/nodemaps.h"

namespace Kavrel::Test {
namespace {

/// A description of these nodes and the port "Device". Registers lie from 0x1000 up, as in the cameras.
std::string Describe(const std::string& nodes) {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<RegisterDescription ModelName="Nodes" VendorName="Morvek" SchemaMajorVersion="1" SchemaMinorVersion="1"
    SchemaSubMinorVersion="0" xmlns="http://www.genicam.org/GenApi/Version_1_1">)" +
           nodes + Node("Port", "Device", "") + "</RegisterDescription>";
}

/// Holds our map of the nodes against the other engine's, at first and after a write to each feature.
void Compare(const std::string& nodes, std::size_t minFeatures) {
    const std::string description = Describe(nodes);
    CPeerCamera camera(description);
    COurMap ours(description, camera);
    CComparison comparison(ours, camera, minFeatures);
    comparison.ExpectSame("at first");
    comparison.WriteEach();
}

TEST(Peer, SeesTheSimulatedCameraAsTheOtherEngineDoes) {
    CPeerCamera camera;
    COurMap ours(camera.GetOwnDescription(), camera);
    CComparison comparison(ours, camera, 50);
    // Its register holds neither its on nor its off value. Only the off value is false to us, as to other nodes that
    // read it; the other engine takes only the on value as true.
    comparison.Tolerate([](const std::string& name, std::string& our, const std::string& their) {
        if (name == "TestBoolean" && our == "RW: true" && their == "RW: false") {
            our = their;
        }
    });
    comparison.ExpectSame("at first");
    comparison.WriteEach();
}

TEST(Peer, SeesCamerasOfBothByteOrdersAsTheOtherEngineDoes) {
    for (const SCameraShape& shape : {SCameraShape{true, 4, 70}, SCameraShape{false, 3, 40}}) {
        SCOPED_TRACE(shape.isBigEndian ? "big-endian" : "little-endian");
        const SCamera description = DescribeCamera(shape);
        CPeerCamera camera(description.description);
        for (const auto& [address, bytes] : description.factoryValues) {
            camera.Write(bytes.data(), address, std::ssize(bytes));
        }
        COurMap ours(description.description, camera);
        CComparison comparison(ours, camera, 200);
        // A formula that reads a feature which is not available is not available either, as it cannot be computed.
        // The other engine reads the feature all the same.
        comparison.Tolerate([](const std::string& name, std::string& our, const std::string& their) {
            if (name.ends_with("Ratio") && our == "NA" && their.starts_with("RO: ")) {
                our = their;
            }
        });
        comparison.ExpectSame("at first");
        comparison.WriteEach();
    }
}

TEST(Peer, AddsEveryTermOfAnAddressAsTheOtherEngineDoes) {
    const std::string formula = Tag("IntSwissKnife", Node("pVariable", "A", "A") + Tag("Formula", "A * 2"));
    Compare(Node("Integer", "A", Tag("Value", "16")) + Node("Integer", "I", Tag("Value", "2")) +
                Node("Register", "Block",
                     Tag("pPort", "Device") + Tag("Length", "4") + Tag("AccessMode", "RW") + Tag("Address", "0x1000") +
                         Tag("Address", "0x100") + Tag("pAddress", "A") + Tag("pAddress", "I") + formula + formula +
                         "<pIndex Offset='8'>I</pIndex><pIndex pOffset='A'>I</pIndex>"),
            3);
}

TEST(Peer, ReadsTextsCutByCommentsAndCdataAsTheOtherEngineDoes) {
    Compare(Node("Integer", "Target", Tag("Value", "4<!-- c -->2") + Tag("Min", "0") + Tag("Max", "1<![CDATA[0]]>0")) +
                Node("Integer", "Linked", Tag("pValue", "Tar<![CDATA[get]]>")) +
                Node("Float", "Scale", Tag("Value", "2.<?x y?>5")) +
                Node("IntSwissKnife", "Less",
                     Node("pVariable", "T", "Tar<!-- c -->get") + Tag("Formula", "(T <![CDATA[<]]> 50) * 7")) +
                Node("IntSwissKnife", "Implemented",
                     Node("pVariable", "USER", "Target") +
                         Tag("Formula", "(((<!-- ABSCTRL &amp;&amp; -->USER )) )? 1 : 0")) +
                Node("SwissKnife", "Scaled",
                     Node("pVariable", "S", "Scale") + Node("pVariable", "T", "Target") +
                         Tag("Formula", "S<?x?> * <!-- c -->T")),
            6);
}

TEST(Peer, ShowsFloatsOfEveryKindAndTakesAPortOfChunksAsTheOtherEngineDoes) {
    const std::string display = Tag("DisplayNotation", "Scientific") + Tag("DisplayPrecision", "2");
    Compare(Node("FloatReg", "Single",
                 Tag("pPort", "Device") + Tag("AccessMode", "RW") + Tag("Address", "0x1000") + Tag("Length", "4") +
                     display) +
                Node("Float", "Held", Tag("Value", "2.5") + Tag("DisplayNotation", "Fixed")) +
                Node("SwissKnife", "Sum",
                     Node("pVariable", "A", "Single") + Node("pVariable", "B", "Held") + Tag("Formula", "A + B") +
                         display) +
                Node("Converter", "Half",
                     Tag("pValue", "Held") + Tag("FormulaTo", "FROM * 2") + Tag("FormulaFrom", "TO / 2") + display) +
                Node("Integer", "Id", Tag("Value", "7")) +
                Node("Port", "Chunks", Tag("pChunkID", "Id") + Tag("CacheChunkData", "Yes")),
            5);
}

TEST(Peer, DropsTheFractionOfAnIntegerFormulaAsTheOtherEngineDoes) {
    // Each converter scales a value that the map holds.
    const std::pair<std::string, const char*> cases[] = {
        {"100", "0.1 * TO"}, {"10", "0.15 * TO"}, {"10", "-0.15 * TO"}, {"1", "2.5 * TO"}, {"3", "0.7 * TO"},
    };
    std::string nodes;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = std::to_string(i);
        nodes +=
            Node("Integer", "Raw" + name, Tag("Value", cases[i].first) + Tag("Min", "-1000") + Tag("Max", "1000")) +
            Node("IntConverter", "Scaled" + name,
                 Tag("pValue", "Raw" + name) + Tag("FormulaFrom", cases[i].second) + Tag("FormulaTo", "FROM / 0.1"));
    }
    Compare(nodes, 2 * std::size(cases));
}

TEST(Peer, DropsTheFractionOfAFloatFormulaAsTheOtherEngineDoes) {
    // Cameras count a delay in ticks of 1.024 microseconds, and round both ways by adding a half.
    std::string nodes;
    for (const char* ticks : {"200", "201", "1000", "3"}) {
        const std::string name = ticks;
        nodes += Node("Integer", "Ticks" + name, Tag("Value", ticks) + Tag("Min", "0") + Tag("Max", "0xFFFF")) +
                 Node("Converter", "Delay" + name,
                      Tag("pValue", "Ticks" + name) + Tag("FormulaFrom", "<![CDATA[(TO / 1.024 + 0.5) & 0xFFFF]]>") +
                          Tag("FormulaTo", "<![CDATA[(FROM * 1.024 + 0.5) & 0xFFFF]]>"));
    }
    Compare(nodes, 8);
}

TEST(Peer, ChoosesFromATableOfNestedChoicesAsTheOtherEngineDoes) {
    // A frame grabber writes a table of 54 values as choices inside choices.
    std::string formula = "TO * 10";
    for (int i = 53; i >= 0; --i) {
        formula = "(TO=" + std::to_string(i) + ")?" + std::to_string(i * 10) + ":(" + formula + ')';
    }
    Compare(Node("Integer", "Tap", Tag("Value", "53") + Tag("Min", "0") + Tag("Max", "60")) +
                Node("IntConverter", "TapWidth",
                     Tag("pValue", "Tap") + Tag("FormulaFrom", formula) + Tag("FormulaTo", "FROM / 10")),
            2);
}

}  // namespace
}  // namespace Kavrel::Test
