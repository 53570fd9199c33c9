// Flat-field calibration: gains that even out the brightness falloff seen in one image of an evenly lit scene.
//
// The model is ln(brightness) = p0 + p1 y + p2 y^2 + p3 x + p4 x^2, with lines counted in memory order. The gain of a
// pixel is x[column] * y[line]: 1 at the vertex of that surface, and above 1 where the image is darker.
//
// An image is usable if it is valid, neither packed nor planar, and at most 16 bits deep. Of a colour image, green or
// luma is taken. The functions only read the image, keep no state, and throw nothing but std::bad_alloc.
//
// `error` is NOT the residual of the fit, and says little about its quality. It is the mean of (ln(sample) - G)^2,
// divided by 2^depth, where G = X inv(X'X) p for the design matrix X. It is kept as it is for existing thresholds.
#pragma once

#include <kavrel/image.h>

#include <vector>

namespace Kavrel {
namespace flatfield {

/// The five coefficients from which a camera builds the gains: y[0] = c0, y[j] = y[j-1] c1 c2^(j-1), and x[0] = c3,
/// x[i] = x[i-1] c3 c4^i. False only if the image is not usable. The coefficients are not finite if the surface has no
/// vertex, or the image has fewer than three columns or lines.
KAVREL_API bool CalculateFlatfieldCoefficients(const IImage& image, std::vector<double>& coefficients, double& error);

/// Resizes `x` to the width and `y` to the height, and fills them with the gains. False, with the vectors only resized,
/// unless every gain is a finite, positive number.
KAVREL_API bool CalculateFlatfieldVectors(const IImage& image, std::vector<double>& x, std::vector<double>& y,
                                          double& error);

/// The gains as a camera takes them. With a null buffer, only sets `size` to the bytes needed. Otherwise `size` is the
/// buffer's size; if that is too small or there are no gains that fit, the result is false and the buffer is untouched.
///
/// All fields are 32 bits, little-endian. The header is 1, 0, width, height. Then follow the x and the y gains, each as
/// its integer part and its fraction times 2^32 - 1.
KAVREL_API bool CalculateFlatfieldTransferBlock(const IImage& image, unsigned char* buffer, unsigned int& size,
                                                bool withHeader, double& error);

}  // namespace flatfield

namespace internal {

/// For the vignetting correction tool: the transfer block with its header. The outcome is logged.
KAVREL_API bool ComputeVignettingCorrectionParameter(IImage& image, unsigned char* buffer, unsigned int& size,
                                                     double& error);

}  // namespace internal
}  // namespace Kavrel
