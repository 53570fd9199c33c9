#pragma once

#include "calibration/logmoments.h"

namespace Kavrel::flatfield {

/// A parabola needs three points.
constexpr std::uint32_t kMinFitSize = 3;

struct SSurfaceFit {
    /// The factors of 1, y, y^2, x and x^2.
    std::array<double, 5> p;
    /// The sum that the public error figure is made from.
    double errorSum;
};

/// The least-squares fit for an image of at least kMinFitSize columns and lines.
SSurfaceFit FitSurface(const SLogMoments& moments, std::uint32_t width, std::uint32_t height);

}  // namespace Kavrel::flatfield
