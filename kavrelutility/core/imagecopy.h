// Copies of whole images. Neither reads beyond `source.size`, which of an area of interest may be less than its format
// needs.
#pragma once

#include "core/imageview.h"

namespace Kavrel {

/// Throws unless the source declares the size that its format needs. A plane or an area of a semi-planar image may
/// declare its luma lines alone, and is copied as an image without chroma.
void CheckCopySource(const SImageView& source);

/// Copies the image as one block, its padding included. The two buffers may overlap.
void CopyPixels(std::uint8_t* destination, const SImageView& source);

/// Copies every line of every plane into another geometry of the same type and size, and zeroes the new padding. A
/// pixel that completes a pair from the padding is kept, if the new padding has room for it.
void CopyLines(std::uint8_t* destination, const SBufferGeometry& geometry, const SImageView& source);

/// Whether CopyLines keeps the pixel that completes a pair from the padding.
bool KeepsPartner(const SImageView& source, const SBufferGeometry& geometry);

}  // namespace Kavrel
