#pragma once

#include <kavrel/pixeldata.h>

#include "core/imageview.h"

namespace Kavrel {

/// The pixel at (x, y) of the picture. The buffer is trusted to hold the pixels of all lines.
SPixelData ReadPixelData(std::uint32_t x, std::uint32_t y, const SImageView& image);

}  // namespace Kavrel
