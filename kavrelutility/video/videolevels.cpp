/*
 * Rescales full-range bytes linearly to the narrower luma and chroma ranges of video, rounding to
 * the nearest level.
 */
#include "video/videolevels.h"

namespace Kavrel {
namespace {

template <unsigned Lowest, unsigned Highest>
void MapLevels(std::uint8_t* destination, const std::uint8_t* source, std::size_t count) {
    constexpr unsigned kFullRange = 255;
    // Adding half the divisor makes the truncating division round: luma 255 gives (219 * 255 +
    // 4207) / 255 = 235. The largest chroma sum, 224 * 255 + 4207 = 61327, still fits 16 bits.
    constexpr unsigned kOffsetAndRounding = Lowest * kFullRange + kFullRange / 2;
    for (std::size_t i = 0; i < count; ++i) {
        // In 16 bits, the compiler does the division by a vector multiplication.
        const auto scaled = static_cast<std::uint16_t>((Highest - Lowest) * source[i] + kOffsetAndRounding);
        destination[i] = static_cast<std::uint8_t>(scaled / kFullRange);
    }
}

}  // namespace

void MapLumaToVideoLevels(std::uint8_t* destination, const std::uint8_t* source, std::size_t count) {
    MapLevels<16, 235>(destination, source, count);
}

void MapChromaToVideoLevels(std::uint8_t* destination, const std::uint8_t* source, std::size_t count) {
    MapLevels<16, 240>(destination, source, count);
}

}  // namespace Kavrel
