#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kavrel::ConverterImpl {

/// The output sample for each value of a grey input sample.
class CLookupTable {
public:
    /// No table.
    CLookupTable() = default;

    /// Shifts by `leftShift`, to the right if it is negative, and saturates.
    static CLookupTable ForShift(int inputDepth, int outputDepth, std::int64_t leftShift);
    /// A power curve from the input's range onto the output's. Throws LogicalErrorException if the curve underflows.
    static CLookupTable ForGamma(int inputDepth, int outputDepth, double gamma);

    bool IsEmpty() const { return m_lut8.empty() && m_lut16.empty(); }

    /// Maps a line of samples of one or two bytes. Their bits above the input's depth are ignored.
    void MapLine(const std::uint8_t* in, unsigned inputBytes, std::uint8_t* out, std::size_t count) const;

private:
    template <class Curve>
    CLookupTable(int inputDepth, int outputDepth, Curve curve);

    // The output's depth decides which one is filled.
    std::vector<std::uint8_t> m_lut8;
    std::vector<std::uint16_t> m_lut16;
};

}  // namespace Kavrel::ConverterImpl
