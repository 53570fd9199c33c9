/*
 * Compares both level mappings with the exact formula, rounded: 128 gives 125.93, so 126, for luma
 * and 128.44, so 128, for chroma.
 */
#include "video/videolevels.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/buffers.h"

namespace Kavrel::Test {
namespace {

TEST(VideoLevels, EveryValueIsRoundedToTheNearestLevel) {
    // 263 bytes leave a rest of 7 after blocks of 8, 16 or 32.
    const Bytes source = CountingBytes(256 + 7);
    Bytes luma(source.size());
    Bytes chroma(source.size());
    MapLumaToVideoLevels(luma.data(), source.data(), source.size());
    MapChromaToVideoLevels(chroma.data(), source.data(), source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        EXPECT_EQ(luma[i], std::lround(16 + 219 * source[i] / 255.0)) << i;
        EXPECT_EQ(chroma[i], std::lround(16 + 224 * source[i] / 255.0)) << i;
    }
}

}  // namespace
}  // namespace Kavrel::Test
