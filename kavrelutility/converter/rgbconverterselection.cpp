/*
 * Matches one conversion plan with a kernel and a line reader, and runs them over the image. The
 * unpacking is decided first, because it sets the sample size that the kernel sees, and both
 * kernel choices depend on that size. The packing of the input then picks the reader that feeds
 * the kernel.
 */
#include "converter/convertlines.h"
#include "converter/pixelformatconverter.h"

namespace Kavrel::ConverterImpl {
namespace {

// The order of the tests matters. Planar input ignores the sample order, and four samples per
// pixel are taken as bytes whatever `sampleBytes` says, so such a type must have 8-bit samples.
ERgbSource GetSource(const SPixelTypeInfo& input, unsigned sampleBytes) {
    const bool words = sampleBytes == 2;
    const bool bgr = input.order == ESampleOrder::Bgr;
    if (input.IsPlanar()) {
        return words ? ERgbSource::Planes16 : ERgbSource::Planes8;
    }
    if (input.samplesPerPixel == 4) {
        return bgr ? ERgbSource::Bgra8 : ERgbSource::Rgba8;
    }
    if (words) {
        return bgr ? ERgbSource::Bgr16 : ERgbSource::Rgb16;
    }
    return bgr ? ERgbSource::Bgr8 : ERgbSource::Rgb8;
}

bool SamplesKeepTheirPlaces(const SPixelTypeInfo& input, const SPixelTypeInfo& output) {
    return !input.IsPlanar() && !output.IsPlanar() && input.order == output.order &&
           input.samplesPerPixel == output.samplesPerPixel;
}

void SelectAndConvertRgb(const SConversionPlan& plan) {
    const SPixelTypeInfo& input = plan.source.info;
    const SPixelTypeInfo& output = plan.destination.info;
    SLineJob job = plan.MakeJob();
    const EUnpackTo unpacking = ChooseUnpacking(plan);
    const unsigned sampleBytes = GetKernelSampleBytes(plan, unpacking);
    LineKernel* kernel = SelectRgbKernel(GetSource(input, sampleBytes), plan.sink);
    if (SamplesKeepTheirPlaces(input, output)) {
        // Nothing needs to be taken apart: the line is just a longer grey one.
        kernel = SelectGreyKernel(sampleBytes, output.SampleBytes() == 1 ? ESink::Mono8 : ESink::Mono16);
        // The grey kernel counts samples, not pixels: a line of 640 RGB pixels becomes 1920 grey
        // ones.
        job.width *= input.samplesPerPixel;
    }

    if (input.packing == EPacking::None) {
        ConvertLines<CLineReader>(plan, kernel, job);
    } else {
        ConvertLines<CPackedLineReader>(plan, kernel, job, unpacking);
    }
}

}  // namespace

void CPixelFormatConverterRGB::Convert(const SConversion& conversion) const {
    SelectAndConvertRgb(Plan(conversion, kInputs, ConverterError::kRgbSelection));
}

}  // namespace Kavrel::ConverterImpl
