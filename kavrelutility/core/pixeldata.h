#pragma once

#include <kavrel/pixeldata.h>

#include "core/imageview.h"

namespace Kavrel {

/// The pixel at (x, y) of the picture. A pixel type that is read needs a buffer of the whole size of the format.
SPixelData ReadPixelData(std::uint32_t x, std::uint32_t y, const SImageView& image);

}  // namespace Kavrel
