/*
 * Fits a quadratic surface to the logarithm of an image's brightness and turns it into gains that
 * level it, one vector for the columns and one for the lines. The fit yields five coefficients,
 * from which running products build the gains without an exponential for each entry. An image that
 * cannot be read ends in false before the fit.
 */
#include <kavrel/flatfield.h>

#include <kavrel/base/pixelarithmetic.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "calibration/gains.h"
#include "calibration/surfacefit.h"

namespace Kavrel::flatfield {
namespace {

/// Each gain is the one before it times a factor, which itself grows by `growth`.
std::vector<double> MakeGains(std::size_t count, double first, double factor, double growth) {
    std::vector<double> gains(count);
    double gain = first;
    for (double& entry : gains) {
        entry = gain;
        // The gain must be multiplied before the factor grows: first 1, factor 2 and growth 3 give
        // 1, 2, 12, 216.
        gain *= factor;
        factor *= growth;
    }
    return gains;
}

/// A zero is an exponential that has underflowed, and would black out the picture.
bool AreFiniteAndPositive(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value) && value > 0; });
}

}  // namespace

bool ComputeCoefficients(const SImageView& image, std::vector<double>& coefficients, double& error) {
    if (!IsFlatfieldImageSupported(image)) {
        return false;
    }
    const std::uint32_t width = image.format.width;
    const std::uint32_t height = image.format.height;
    if (std::min(width, height) < kMinFitSize) {
        // The equations are singular, which rounding could hide.
        error = std::numeric_limits<double>::quiet_NaN();
        coefficients.assign(5, error);
        return true;
    }

    const SSurfaceFit fit = FitSurface(SumLogMoments(image), width, height);
    error = fit.errorSum /
            std::ldexp(static_cast<double>(width) * height, static_cast<int>(BitDepth(image.format.pixelType)));

    auto [p0, p1, p2, p3, p4] = fit.p;
    // Moves the surface so that it is zero at its vertex.
    p0 = 0.25 * (p1 * p1 / p2 + p3 * p3 / p4);
    // Column x and line y together get exp(-(p0 + p1*y + p2*y*y + p3*x + p4*x*x)), which is 1 at
    // the vertex. The p3 - p4 in the first entry cancels the -p3 + p4 in the fourth, so only the
    // product of both gains is meaningful.
    coefficients = {std::exp(-p0 + p3 - p4), std::exp(-p1 - p2), std::exp(-2 * p2), std::exp(-p3 + p4),
                    std::exp(-2 * p4)};
    return true;
}

bool ComputeGains(const SImageView& image, std::vector<double>& x, std::vector<double>& y, double& error) {
    x.resize(image.format.width);
    y.resize(image.format.height);
    std::vector<double> c;
    // An image too small to fit reports success with NaN coefficients, which are stopped here.
    if (!ComputeCoefficients(image, c, error) || !AreFiniteAndPositive(c)) {
        return false;
    }
    std::vector<double> columnGains = MakeGains(x.size(), c[3], c[3] * c[4], c[4]);
    std::vector<double> lineGains = MakeGains(y.size(), c[0], c[1], c[2]);
    // Usable coefficients can still overflow or underflow over a long line, so the products are
    // checked too, before either output is replaced.
    if (!AreFiniteAndPositive(columnGains) || !AreFiniteAndPositive(lineGains)) {
        return false;
    }
    x = std::move(columnGains);
    y = std::move(lineGains);
    return true;
}

bool CalculateFlatfieldCoefficients(const IImage& image, std::vector<double>& coefficients, double& error) {
    return ComputeCoefficients(TakeImage(image), coefficients, error);
}

bool CalculateFlatfieldVectors(const IImage& image, std::vector<double>& x, std::vector<double>& y, double& error) {
    return ComputeGains(TakeImage(image), x, y, error);
}

}  // namespace Kavrel::flatfield
