// Descriptions of our own, in the shape of real cameras, for memory that starts as the camera left the factory.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Kavrel::Test {

struct SCameraShape {
    bool isBigEndian;
    int sequencerSets;
    /// Features without a meaning of their own, which give the description its usual size.
    int customFeatures;
};

struct SCamera {
    std::string description;
    /// What the memory holds at first, by address.
    std::vector<std::pair<std::int64_t, std::vector<std::uint8_t>>> factoryValues;
    /// Below this address lie the registers of commands, which saving and loading execute.
    std::int64_t firstSettingAddress;
};

/// Has the port "Device", the sequencer features of the newer generation, with sets that its sequencer selector
/// selects, and registers from address 0x1000 up.
SCamera DescribeCamera(const SCameraShape& shape);

}  // namespace Kavrel::Test
