#include "calibration/logmoments.h"

#include <kavrel/base/pixelarithmetic.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/imageview.h"

namespace Kavrel::flatfield {
namespace {

/// Where in a line the brightness of each pixel lies, counted in samples.
struct SSamplePattern {
    std::size_t first;
    /// From the first pixel of a pair to the second, and from one pair to the next.
    std::size_t pixelStep;
    std::size_t pairStep;

    std::size_t IndexOf(std::size_t x) const { return first + x / 2 * pairStep + x % 2 * pixelStep; }
};

SSamplePattern GetSamplePattern(const SPixelTypeInfo& info) {
    switch (info.order) {
    case ESampleOrder::Rgb:
    case ESampleOrder::Bgr:
    case ESampleOrder::Uyv:
        return {1, info.samplesPerPixel, 2 * std::size_t{info.samplesPerPixel}};
    case ESampleOrder::Uyvy:
        return {1, 2, 4};
    case ESampleOrder::Yuyv:
        return {0, 2, 4};
    case ESampleOrder::Uyyvyy:
        return {1, 1, 3};
    default:
        return {0, 1, 2};
    }
}

/// An entry for every value that a sample can hold. Zero counts as one.
template <class Sample>
std::vector<double> TabulateLogarithms() {
    std::vector<double> logarithms(std::size_t{std::numeric_limits<Sample>::max()} + 1);
    for (std::size_t value = 1; value < logarithms.size(); ++value) {
        logarithms[value] = std::log(static_cast<double>(value));
    }
    return logarithms;
}

template <class Sample>
SLogMoments Sum(const SImageView& image, SSamplePattern pattern) {
    const std::vector<double> logarithms = TabulateLogarithms<Sample>();
    const std::size_t stride = image.format.Geometry().planes[0].stride;

    // Summing each line by itself also keeps the rounding error small.
    SLogMoments moments;
    for (std::uint32_t y = 0; y < image.format.height; ++y) {
        const std::uint8_t* line = image.Bytes() + y * stride;
        double plain = 0, byX = 0, byXSquared = 0, squares = 0;
        for (std::uint32_t x = 0; x < image.format.width; ++x) {
            Sample sample;
            std::memcpy(&sample, line + pattern.IndexOf(x) * sizeof sample, sizeof sample);
            const double s = logarithms[sample];
            plain += s;
            byX += s * x;
            byXSquared += s * x * x;
            squares += s * s;
        }
        const double ofLine[] = {plain, plain * y, plain * y * y, byX, byXSquared};
        for (std::size_t i = 0; i < std::size(ofLine); ++i) {
            moments.weighted[i] += ofLine[i];
        }
        moments.squares += squares;
    }
    return moments;
}

}  // namespace

SImageView TakeImage(const IImage& image) {
    if (!image.IsValid()) {
        return {nullptr, 0, SImageFormat::Of(image)};
    }
    return SImageView::Of(image);
}

bool IsFlatfieldImageSupported(const SImageView& image) {
    const auto& [type, width, height, paddingX, orientation] = image.format;
    // A caller's image may say that it is valid and still give no memory.
    if (image.buffer == nullptr || IsPackedPixelType(type) || GetPlaneCount(type) != 1 || BitDepth(type) > 16) {
        return false;
    }
    // Samples must be whole bytes at whole bytes, which an unlisted type or an odd 4:1:1 line need not have.
    const SBufferGeometry pixels = ComputeGeometry(type, width, 0, 0);
    if ((GetPixelTypeInfo(type).order == ESampleOrder::Unknown && BitDepth(type) != 8 && BitDepth(type) != 16) ||
        (!pixels.LinesEndOnByte() && paddingX == 0)) {
        return false;
    }
    // Only the lines of the first plane are read. A caller's image may declare a padding that no memory could hold.
    std::size_t stride = 0;
    std::size_t read = 0;
    return !__builtin_add_overflow(pixels.planes[0].lineBytes, paddingX, &stride) &&
           !__builtin_mul_overflow(stride, height, &read) && image.size >= read;
}

SLogMoments SumLogMoments(const SImageView& image) {
    const SPixelTypeInfo info = GetPixelTypeInfo(image.format.pixelType);
    return info.SampleBytes() == 1 ? Sum<std::uint8_t>(image, GetSamplePattern(info))
                                   : Sum<std::uint16_t>(image, GetSamplePattern(info));
}

}  // namespace Kavrel::flatfield
