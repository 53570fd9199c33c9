// The flat-field fit of an image whose buffer has been taken.
#pragma once

#include <vector>

#include "core/imageview.h"

namespace Kavrel::flatfield {

bool ComputeCoefficients(const SImageView& image, std::vector<double>& coefficients, double& error);

/// Resizes x and y to the width and the height first, and fills them only if every gain is usable.
bool ComputeGains(const SImageView& image, std::vector<double>& x, std::vector<double>& y, double& error);

}  // namespace Kavrel::flatfield
