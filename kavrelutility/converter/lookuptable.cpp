/*
 * Tabulates a shift or a power curve over every possible input sample, then maps lines of samples
 * through the result. Both factories hand a curve to the constructor, which fills one of two
 * vectors according to the output's depth. MapLine picks the loop that fits the sample size and
 * the filled vector.
 */
#include "converter/lookuptable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "converter/errors.h"
#include "converter/kernels/lookup.h"

namespace Kavrel::ConverterImpl {
namespace {

constexpr std::uint32_t GetMaximum(int depth) {
    return (std::uint32_t{1} << depth) - 1;
}

template <class Entry, class Curve>
std::vector<Entry> Tabulate(int inputDepth, Curve curve) {
    std::vector<Entry> table(GetMaximum(inputDepth) + 1);
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        // The cap comes before the cast, so in a table of bytes a result of 300 is stored as 255
        // and does not wrap to 44.
        table[i] = static_cast<Entry>(std::min<std::uint64_t>(curve(i), std::numeric_limits<Entry>::max()));
    }
    return table;
}

template <class Sample, class Entry>
void Map(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const std::vector<Entry>& entries) {
    const Entry* table = entries.data();
    // The size is a power of two, so one less is a mask: with 1024 entries it is 0x3FF, and a
    // 16-bit sample of 0x0405 reads entry 5.
    const std::size_t mask = entries.size() - 1;
#pragma GCC unroll 8
    for (std::size_t x = 0; x < count; ++x) {
        Sample sample;
        std::memcpy(&sample, in + x * sizeof sample, sizeof sample);
        std::memcpy(out + x * sizeof(Entry), &table[sizeof sample == 1 ? sample : sample & mask], sizeof(Entry));
    }
}

}  // namespace

template <class Curve>
CLookupTable::CLookupTable(int inputDepth, int outputDepth, Curve curve) {
    if (outputDepth <= 8) {
        m_lut8 = Tabulate<std::uint8_t>(inputDepth, curve);
    } else {
        m_lut16 = Tabulate<std::uint16_t>(inputDepth, curve);
    }
}

CLookupTable CLookupTable::ForShift(int inputDepth, int outputDepth, std::int64_t leftShift) {
    // Sixteen places in either direction already leave nothing or saturate.
    const auto shift = std::clamp<std::int64_t>(leftShift, -16, 16);
    return {inputDepth, outputDepth, [shift](std::uint64_t i) { return shift > 0 ? i << shift : i >> -shift; }};
}

CLookupTable CLookupTable::ForGamma(int inputDepth, int outputDepth, double gamma) {
    const double top = std::pow(GetMaximum(inputDepth), gamma);
    // A strongly negative gamma can underflow to zero here, and `top` is the divisor of every
    // entry.
    if (top <= 0) {
        Throw(ConverterError::kGammaUnderflow);
    }
    return {inputDepth, outputDepth, [=](std::uint32_t i) -> std::uint32_t {
                // Rounds to the nearest integer. From 8 to 8 bits with gamma 2, input 128 gives
                // 16384 / 65025 * 255 = 64.25, stored as 64.
                const double value = std::floor(std::pow(i, gamma) / top * GetMaximum(outputDepth) + 0.5);
                // What no 32-bit integer holds counts as black, infinity and NaN included.
                return value >= 0 && value <= std::numeric_limits<std::int32_t>::max()
                           ? static_cast<std::uint32_t>(value)
                           : 0;
            }};
}

// Needs a filled table, so callers test IsEmpty first.
void CLookupTable::MapLine(const std::uint8_t* in, unsigned inputBytes, std::uint8_t* out, std::size_t count) const {
    if (inputBytes == 1 && m_lut8.size() == 256) {
        return MapBytes(m_lut8.data(), in, out, count);
    }
    const auto mapBy = [&](const auto& table) {
        return inputBytes == 1 ? Map<std::uint8_t>(in, out, count, table) : Map<std::uint16_t>(in, out, count, table);
    };
    return m_lut16.empty() ? mapBy(m_lut8) : mapBy(m_lut16);
}

}  // namespace Kavrel::ConverterImpl
