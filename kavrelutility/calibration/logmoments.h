// All that the fit needs to know of an image, gathered in one pass.
#pragma once

#include <array>

#include "core/imageview.h"

namespace Kavrel::flatfield {

/// Takes the buffer of a caller's image once: another call may give other memory, or none. An invalid image gets no
/// buffer.
SImageView TakeImage(const IImage& image);

/// Whether the fit can read the image, and its buffer holds all lines that it reads.
bool IsFlatfieldImageSupported(const SImageView& image);

/// Sums over all pixels, where s is the logarithm of a pixel's sample.
struct SLogMoments {
    /// Of s times 1, y, y^2, x and x^2.
    std::array<double, 5> weighted{};
    /// Of s^2.
    double squares = 0;
};

/// For a supported image.
SLogMoments SumLogMoments(const SImageView& image);

}  // namespace Kavrel::flatfield
