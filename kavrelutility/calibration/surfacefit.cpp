// The only file that uses dlib.

#include "calibration/surfacefit.h"

// These two read dlib's configuration. Its matrices are then told to do without BLAS and LAPACK.
#include <dlib/algs.h>
#include <dlib/test_for_odr_violations.h>
#undef DLIB_USE_BLAS
#undef DLIB_USE_LAPACK
#include <dlib/matrix.h>

#include <algorithm>

namespace Kavrel::flatfield {
namespace {

constexpr long kTerms = 5;
using Matrix = dlib::matrix<double>;
using Column = dlib::matrix<double, 0, 1>;

/// The sums of i^0 to i^4 over the indices below `count`.
std::array<double, 5> SumPowers(std::uint32_t count) {
    std::array<double, 5> sums{};
    for (std::uint32_t i = 0; i < count; ++i) {
        double power = 1;
        for (double& sum : sums) {
            sum += power;
            power *= i;
        }
    }
    return sums;
}

/// X'X, where X has the row (1, y, y^2, x, x^2) for each pixel. On a grid, each sum is a product of two short ones.
Matrix MakeNormalMatrix(std::uint32_t width, std::uint32_t height) {
    constexpr int kPowerOfX[kTerms] = {0, 0, 0, 1, 2};
    constexpr int kPowerOfY[kTerms] = {0, 1, 2, 0, 0};
    const auto xSums = SumPowers(width);
    const auto ySums = SumPowers(height);
    Matrix normal(kTerms, kTerms);
    for (long row = 0; row < kTerms; ++row) {
        for (long column = 0; column < kTerms; ++column) {
            normal(row, column) = xSums[kPowerOfX[row] + kPowerOfX[column]] * ySums[kPowerOfY[row] + kPowerOfY[column]];
        }
    }
    return normal;
}

}  // namespace

SSurfaceFit FitSurface(const SLogMoments& moments, std::uint32_t width, std::uint32_t height) {
    const Matrix normal = MakeNormalMatrix(width, height);
    const Matrix inverse = dlib::inv(normal);
    const Column weighted = dlib::mat(moments.weighted.data(), kTerms);
    const Column p = inverse * weighted;

    // |s - X q|^2 for q = inv(X'X) p, multiplied out so that the image is not needed again. X'X q is p.
    const Column q = inverse * p;
    SSurfaceFit fit{{}, moments.squares - 2 * dlib::dot(q, weighted) + dlib::dot(q, p)};
    std::copy(p.begin(), p.end(), fit.p.begin());
    return fit;
}

}  // namespace Kavrel::flatfield
