#pragma once

#include <array>
#include <functional>
#include <vector>

#include "support/nodemaps.h"

namespace Kavrel::Test {

enum EGeneration { Generation_Sequencer, Generation_Sequence };

/// A camera whose active features and sets live behind its port. It stores a set in configuration mode only.
class CCamera : public GenApi::IPort {
public:
    /// Width, OffsetX, ExposureTime, and Gain for Red and for Green.
    using Set = std::array<std::int64_t, 5>;

    /// Further properties for one node.
    struct SChange {
        std::string name;
        std::string properties;
    };

    /// The sets differ from each other, and from those of another seed. It starts with the second one selected, in the
    /// state in which all are saved.
    CCamera(EGeneration generation, int setCount, int seed, const SChange& change = {});

    GenApi::EAccessMode GetAccessMode() const override { return GenApi::RW; }
    void Read(void* buffer, std::int64_t address, std::int64_t length) override;
    void Write(const void* buffer, std::int64_t address, std::int64_t length) override;

    const CTestMap map;
    std::vector<Set> sets;
    Set active{};
    /// Runs before a set is made active, and may throw.
    std::function<void(std::size_t set)> onActivate = [](std::size_t) {};

private:
    std::int64_t& GetRegister(std::int64_t address);
    std::size_t GetSelectedSet() const;

    EGeneration m_generation;
    std::int64_t m_index;
    std::int64_t m_gainSelector = 0;
    std::int64_t m_isConfiguring;
    std::int64_t m_isRunning;
};

}  // namespace Kavrel::Test
