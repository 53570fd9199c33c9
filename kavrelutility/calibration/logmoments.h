// All that the fit needs to know of an image, gathered in one pass.
#pragma once

#include <kavrel/image.h>

#include <array>

namespace Kavrel::flatfield {

bool IsFlatfieldImageSupported(const IImage& image);

/// Sums over all pixels, where s is the logarithm of a pixel's sample.
struct SLogMoments {
    /// Of s times 1, y, y^2, x and x^2.
    std::array<double, 5> weighted{};
    /// Of s^2.
    double squares = 0;
};

/// For a supported image.
SLogMoments SumLogMoments(const IImage& image);

}  // namespace Kavrel::flatfield
