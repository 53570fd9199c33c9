#pragma once

#include <kavrel/pixeltype.h>

#include <cstdint>

namespace Kavrel {

/// A place in the 2 x 2 cell of a Bayer image.
struct SBayerSite {
    std::uint32_t column;
    std::uint32_t line;
};

/// Where the red sample lies. Blue is diagonally opposite, and the other two are green.
constexpr SBayerSite GetRedSite(EBayerPattern pattern) {
    constexpr SBayerSite kRedSites[] = {/* RG */ {0, 0}, /* GB */ {0, 1}, /* GR */ {1, 0}, /* BG */ {1, 1}};
    return kRedSites[pattern];
}

}  // namespace Kavrel
