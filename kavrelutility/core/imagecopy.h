// Copies of whole images. Neither reads beyond `source.size`, which may be less than the format needs.
#pragma once

#include "core/imageview.h"

namespace Kavrel {

/// Copies the image as one block, its padding included. The two buffers may overlap.
void CopyPixels(std::uint8_t* destination, const SImageView& source);

/// Copies every line of every plane into another geometry of the same type and size, and zeroes the new padding.
void CopyLines(std::uint8_t* destination, const SBufferGeometry& geometry, const SImageView& source);

}  // namespace Kavrel
