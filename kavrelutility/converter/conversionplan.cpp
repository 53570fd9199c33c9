/*
 * Looks up the sink of an output type in a fixed table, and computes how far a sample moves left
 * towards the top of 16 bits.
 */
#include "converter/conversionplan.h"

#include <utility>

namespace Kavrel::ConverterImpl {

std::optional<ESink> FindSink(EPixelType outputType) {
    static constexpr std::pair<EPixelType, ESink> kOutputs[] = {
        {Mono8, ESink::Mono8},
        {Mono16, ESink::Mono16},
        {RGB8, ESink::Rgb8},
        {BGR8, ESink::Bgr8},
        {BGRa8, ESink::Bgra8},
        {RGB16, ESink::Rgb16},
        {RGB8_Planar, ESink::Planes8},
        {RGB16_Planar, ESink::Planes16},
        {YCbCr444_8_Planar, ESink::YCbCr},
        {YCbCr422_8_Planar, ESink::YCbCrPairs},
        {YCbCr420_8_Planar, ESink::YCbCrPairs},
    };
    for (const auto& [type, sink] : kOutputs) {
        if (type == outputType) {
            return sink;
        }
    }
    return std::nullopt;
}

// From 12 to 8 bits this gives 4, so the sample's top bit lands on bit 15. From 8 to 16 bits it
// gives 8 if aligned, else 0.
int ComputeLeftShift(int inputDepth, int outputDepth, bool msbAligned) {
    return 16 - (msbAligned ? inputDepth : std::max(inputDepth, outputDepth));
}

}  // namespace Kavrel::ConverterImpl
