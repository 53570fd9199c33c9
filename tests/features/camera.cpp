/*
 * Simulates a camera for the feature tests: Describe writes a node map in XML whose features are
 * backed by registers, and CCamera is the port that those registers are read from and written to.
 * A write to the load address copies a stored set into the active one, and a write to the store
 * address does the reverse. The two generations differ in node names and in how the selector
 * counts, and both use the same registers.
 */
#include "features/camera.h"

#include <cstring>
#include <stdexcept>

namespace Kavrel::Test {
namespace {

// The order matters. GetRegister uses the first four as positions in a set, with kGain last
// because the gain for Green follows it, and the next four as positions in its array. kLoad and
// kStore have no register behind them.
enum EAddress { kWidth, kOffsetX, kExposure, kGain, kGainSelector, kIndex, kConfiguring, kRunning, kLoad, kStore };

/// The selector of the newer generation counts 1, 3, 5, so that an index cannot pass for a position.
std::int64_t ToIndex(EGeneration generation, std::int64_t set) {
    return generation == Generation_Sequencer ? 1 + 2 * set : set;
}

// Properties in change are appended to the node of the same name, which may also be a register
// node such as WidthReg.
std::string Describe(EGeneration generation, int setCount, const CCamera::SChange& change) {
    std::string xml = Node("Port", "Device", "");
    const auto add = [&](const std::string& kind, const std::string& name, const std::string& properties) {
        xml += Node(kind, name, properties + (name == change.name ? change.properties : ""));
    };
    // Makes two nodes: the feature and the register that holds its value. The length of 8 matches
    // the std::int64_t that CCamera keeps for each register.
    const auto addAt = [&](EAddress address, const char* kind, const std::string& name, const std::string& properties) {
        add(kind, name, Tag("pValue", name + "Reg") + properties);
        add("IntReg", name + "Reg",
            Tag("pPort", "Device") + Tag("Address", std::to_string(address)) + Tag("Length", "8") +
                Tag("AccessMode", "RW"));
    };
    const std::string streamable = Tag("Streamable", "Yes");
    const std::string offOn = Entries({"Off", "On"});
    const std::string command = Tag("CommandValue", "1");
    const std::string lastIndex = Tag("Max", std::to_string(ToIndex(generation, setCount - 1)));

    // Width comes before the offset that limits it, so a single pass cannot load every set.
    addAt(kWidth, "Integer", "Width", streamable + Tag("Min", "1") + Tag("pMax", "WidthMax"));
    // The constructor fills each set so that Width and OffsetX add up to 1000, exactly at this
    // limit. With the offset at 900, a width of 101 is refused until the offset has gone down to
    // 899.
    add("IntSwissKnife", "WidthMax", Node("pVariable", "X", "OffsetX") + Tag("Formula", "1000 - X"));
    addAt(kOffsetX, "Integer", "OffsetX", streamable);
    addAt(kExposure, "Float", "ExposureTime", streamable);
    addAt(kGainSelector, "Enumeration", "GainSelector",
          streamable + Entries({"Red", "Green"}) + Tag("pSelected", "Gain"));
    addAt(kGain, "Integer", "Gain", streamable);
    add("String", "DeviceUserID", streamable + Tag("Value", "line 1"));
    add("Boolean", "Never", Tag("Value", "0"));
    if (generation == Generation_Sequencer) {
        add("Integer", "DeviceSFNCVersionMajor", Tag("Value", "2"));
        addAt(kRunning, "Enumeration", "SequencerMode", offOn);
        addAt(kConfiguring, "Enumeration", "SequencerConfigurationMode", offOn);
        // For three sets the valid values are 1, 3 and 5.
        addAt(kIndex, "Integer", "SequencerSetSelector", Tag("Min", "1") + lastIndex + Tag("Inc", "2"));
        addAt(kLoad, "Command", "SequencerSetLoad", command);
        addAt(kStore, "Command", "SequencerSetSave", command);
    } else {
        addAt(kRunning, "Boolean", "SequenceEnable", "");
        addAt(kConfiguring, "Enumeration", "SequenceConfigurationMode", offOn);
        add("Integer", "SequenceSetTotalNumber", Tag("Value", std::to_string(setCount)));
        addAt(kIndex, "Integer", "SequenceSetIndex", streamable + Tag("Min", "0") + lastIndex);
        addAt(kLoad, "Command", "SequenceSetLoad", command);
        addAt(kStore, "Command", "SequenceSetStore", command);
    }
    return xml;
}

}  // namespace

CCamera::CCamera(EGeneration generation, int setCount, int seed, const SChange& change)
    : map(Describe(generation, setCount, change)),
      m_generation(generation),
      m_index(ToIndex(generation, 1)),
      m_isConfiguring(generation == Generation_Sequencer),
      m_isRunning(generation == Generation_Sequence) {
    for (int set = 0; set < setCount; ++set) {
        // Stays unique as long as a camera has at most ten sets, since the next seed starts 10
        // higher.
        const int unique = 10 * seed + set;
        sets.push_back({100 + unique, 900 - unique, 5000 + unique, 200 + unique, 300 + unique});
    }
    // Needs at least two sets, as at() throws otherwise.
    active = sets.at(1);
    // The name has to match the Port node that Describe writes.
    map->Connect(this, "Device");
}

void CCamera::Read(void* buffer, std::int64_t address, std::int64_t length) {
    std::memcpy(buffer, &GetRegister(address), length);
}

void CCamera::Write(const void* buffer, std::int64_t address, std::int64_t length) {
    if (address == kLoad) {
        // Comes before the copy, so that a callback that throws leaves the active set unchanged.
        onActivate(GetSelectedSet());
        active = sets.at(GetSelectedSet());
    } else if (address != kStore) {
        std::memcpy(&GetRegister(address), buffer, length);
    } else if (m_isConfiguring != 0 && m_isRunning == 0) {
        sets.at(GetSelectedSet()) = active;
    } else {
        // A Generation_Sequence camera starts out running and not configuring, so a store ends
        // here until both have been switched.
        throw std::logic_error("not in configuration mode");
    }
}

std::int64_t& CCamera::GetRegister(std::int64_t address) {
    if (address <= kGain) {
        // The selector picks the gain: position 3 for Red and 4 for Green.
        return active.at(address == kGain ? kGain + m_gainSelector : address);
    }
    // Reading at kLoad or kStore gives a position past the four entries, and at() throws.
    return *std::array{&m_gainSelector, &m_index, &m_isConfiguring, &m_isRunning}.at(address - kGainSelector);
}

std::size_t CCamera::GetSelectedSet() const {
    // Undoes ToIndex: the index 5 is set 2, by integer division.
    return m_generation == Generation_Sequencer ? m_index / 2 : m_index;
}

}  // namespace Kavrel::Test
