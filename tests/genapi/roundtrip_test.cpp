/*
 * Writes new values through a camera's node map into a plain byte array, saves the settings as
 * text, loads that text into a second camera with factory values, and compares the two arrays.
 * CMemoryCamera is both the port that the node map reads and writes and the owner of that map, so
 * each register access ends in its memory. WriteEverywhere starts at features that nothing selects
 * and descends from there to the selected ones.
 */
#include <kavrel/featurepersistence.h>
#include <kavrel/genapi/pointer.h>

#include <gmock/gmock.h>

#include "cameras.h"
#include "peer.h"
#include "support/nodemaps.h"

namespace Kavrel::Test {
namespace {

using namespace GenApi;

/// A camera as plain memory, as it left the factory.
class CMemoryCamera : public IPort {
public:
    // The factory values are in memory before Connect hands the port to the map, so the first read
    // through the map already finds them.
    explicit CMemoryCamera(const SCamera& camera) : m_map(Build(camera.description)) {
        for (const auto& [address, bytes] : camera.factoryValues) {
            std::copy(bytes.begin(), bytes.end(), memory.begin() + address);
        }
        m_map->Connect(this, "Device");
    }

    EAccessMode GetAccessMode() const override { return RW; }
    // The address is used directly as an index, so address + length must stay within the 0x10000
    // bytes of memory.
    void Read(void* buffer, std::int64_t address, std::int64_t length) override {
        std::copy_n(memory.begin() + address, length, static_cast<std::uint8_t*>(buffer));
    }
    void Write(const void* buffer, std::int64_t address, std::int64_t length) override {
        std::copy_n(static_cast<const std::uint8_t*>(buffer), length, memory.begin() + address);
    }

    INodeMap* GetMap() const { return m_map.GetNodeMap(); }

    // Filled with zeros, so a register without a factory value starts equal in source and target.
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(0x10000);

private:
    static INodeMap* Build(const std::string& description) {
        return CNodeMapFactory(ContentType_Xml, description.data(), description.size()).CreateNodeMap();
    }

    const CKavrelPowerNodeMapPtr m_map;
};

// Gives the values a selector can take, in the text form that FromString reads. An integer from 0
// to 6 with increment 2 gives "0", "2", "4" and "6". A selector of another type gives an empty
// list, and then WriteEverywhere writes nothing below it.
std::vector<std::string> ListValues(INode& selector) {
    std::vector<std::string> values;
    if (const CEnumerationPtr enumeration = &selector) {
        NodeList_t entries;
        enumeration->GetEntries(entries);
        for (const CEnumEntryPtr entry : entries) {
            if (IsAvailable(entry)) {
                values.push_back(entry->GetSymbolic().str());
            }
        }
    } else if (const CIntegerPtr integer = &selector) {
        for (std::int64_t value = integer->GetMin(); value <= integer->GetMax(); value += integer->GetInc()) {
            values.push_back(std::to_string(value));
        }
    }
    return values;
}

/// Gives a setting a new value, and a setting that it selects one for each of its values.
void WriteEverywhere(INode& feature) {
    const std::optional<EKind> kind = KindOf(feature);
    // Streamable features are the ones meant to be stored, so a change to another one could not be
    // expected to come back from the text.
    if (!kind || kind == Kind_Command || !feature.IsStreamable() || !IsWritable(&feature)) {
        return;
    }
    NodeList_t selected;
    feature.GetSelectedFeatures(selected);
    if (selected.empty()) {
        CValuePtr(&feature)->FromString(ChooseValue(feature, *kind));
        return;
    }
    // The selector is set first, because a write to a selected feature goes to the set that is
    // selected at that moment. A selector with 3 values and 2 plain features leads to 6 writes. It
    // is left at its last value.
    for (const std::string& value : ListValues(feature)) {
        CValuePtr(&feature)->FromString(value);
        for (INode* inner : selected) {
            WriteEverywhere(*inner);
        }
    }
}

TEST(RoundTrip, ACamerasSettingsComeBackToTheSameRegisterBytes) {
    for (const SCameraShape& shape : {SCameraShape{true, 4, 70}, SCameraShape{false, 3, 40}}) {
        SCOPED_TRACE(shape.isBigEndian ? "big-endian" : "little-endian");
        const SCamera camera = DescribeCamera(shape);
        CMemoryCamera source(camera);
        NodeList_t nodes;
        source.GetMap()->GetNodes(nodes);
        for (INode* node : nodes) {
            NodeList_t selectors;
            node->GetSelectingFeatures(selectors);
            // A selected feature is reached through its selector. Written from here, it would
            // change only for the value that happens to be selected.
            if (selectors.empty()) {
                WriteEverywhere(*node);
            }
        }
        // Loading puts the target's own selection of a set back, as saving does for the source.
        CIntegerPtr(source.GetMap()->GetNode("SequencerSetSelector"))->SetValue(0);
        GenICam::gcstring text;
        CFeaturePersistence::SaveToString(text, source.GetMap());
        EXPECT_THAT(text.str(), testing::HasSubstr("[SEQUENCE_STEP]\n"));

        CMemoryCamera target(camera);
        // Without a difference at this point, the comparison at the end would hold even if loading
        // did nothing.
        ASSERT_NE(source.memory, target.memory);
        CFeaturePersistence::LoadFromString(text, target.GetMap(), true);
        std::vector<std::string> differences;
        // Bytes below the first setting address are not compared.
        for (auto address = camera.firstSettingAddress; address < std::ssize(source.memory); ++address) {
            if (source.memory[address] != target.memory[address]) {
                differences.push_back(std::to_string(address));
            }
        }
        EXPECT_THAT(differences, testing::IsEmpty()) << text;
    }
}

}  // namespace
}  // namespace Kavrel::Test
