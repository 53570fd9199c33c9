/*
 * Races the library's flat-field calculation against a loop that takes one std::log a pixel, on a
 * synthetic frame that darkens away from its centre; the row registers itself during static
 * initialisation, before main runs.
 */
#include <kavrel/utility.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "comparison.h"

namespace Kavrel::Bench {
namespace {

SContenders PrepareFlatfield() {
    constexpr int kWidth = 5472;
    constexpr int kHeight = 3648;
    CKavrelImage image = CKavrelImage::Create(Mono16, kWidth, kHeight);
    auto* samples = static_cast<std::uint16_t*>(image.GetBuffer());
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const double distance = std::hypot(i % kWidth - kWidth / 2, i / kWidth - kHeight / 2);
        // The peak is exp(11), about 59874, plus at most 96, so it fits 16 bits; the corners, some
        // 3288 pixels out, stay near 28000.
        samples[i] = static_cast<std::uint16_t>(std::exp(11 - 7e-8 * distance * distance) + i % 97);
    }
    return {[image] {
                std::vector<double> x, y;
                double error = 0;
                flatfield::CalculateFlatfieldVectors(image, x, y, error);
            },
            [image, samples] {
                double sum = 0;
                for (int i = 0; i < kWidth * kHeight; ++i) {
                    sum += std::log(std::max<double>(samples[i], 1));
                }
                benchmark::DoNotOptimize(sum);
            }};
}

[[maybe_unused]] const bool added =
    Compare({"calibration/flat field, 5472 x 3648 Mono16", "one std::log a pixel", 1.0, PrepareFlatfield, 5, 1});

}  // namespace
}  // namespace Kavrel::Bench
