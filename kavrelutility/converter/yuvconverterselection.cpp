/*
 * Converts YUV input by choosing a kernel and a line reader for its layout, semi-planar or
 * interleaved, and running both over the lines of the plan.
 */
#include "converter/convertlines.h"
#include "converter/pixelformatconverter.h"

namespace Kavrel::ConverterImpl {
namespace {

void SelectAndConvertYuv(const SConversionPlan& plan) {
    SLineJob job = plan.MakeJob();
    // Colours come with eight fraction bits, and so fill a word under either alignment.
    if (plan.sink != ESink::Mono16) {
        job.leftShift = 0;
    }

    const SPixelTypeInfo& input = plan.source.info;
    if (input.IsSemiPlanar()) {
        ConvertLines<CSemiplanarLineReader>(plan, SelectYuvKernel(EYuvSource::SemiPlanar, plan.sink), job);
        return;
    }
    // Any order but Uyvy counts as Yuyv, so a further interleaved order would need its own case
    // here.
    const EYuvSource source = input.order == ESampleOrder::Uyvy ? EYuvSource::Uyvy : EYuvSource::Yuyv;
    ConvertLines<CLineReader>(plan, SelectYuvKernel(source, plan.sink), job);
}

}  // namespace

void CPixelFormatConverterYUV422::Convert(const SConversion& conversion) const {
    SelectAndConvertYuv(Plan(conversion, kInputs, ConverterError::kYuvSelection));
}

}  // namespace Kavrel::ConverterImpl
