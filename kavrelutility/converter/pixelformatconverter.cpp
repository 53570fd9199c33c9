/*
 * Checks a conversion request and turns it into the plan that the converter families work from.
 * Plan runs the buffer checks first, then looks for the input type and the sink, and only then
 * fills in geometry, shift and extent. The checks and the plan take the destination's geometry
 * from the same helper, so the size that was checked is the size that is used.
 */
#include "converter/pixelformatconverter.h"

#include <algorithm>

#include "core/imageview.h"

namespace Kavrel::ConverterImpl {

SImageSize CPixelFormatConverter::GetOutputSize(SImageSize sourceSize, EEdgeHandling edgeHandling) const {
    // Only clipping asks the family for its limits: a Bayer source of 640 by 480 gives 639 by 479
    // here, and keeps 640 by 480 in any other mode.
    if (edgeHandling != EEdgeHandling::Clip) {
        return sourceSize;
    }
    return {GetClippedWidth(sourceSize.width), GetClippedHeight(sourceSize.height)};
}

SBufferGeometry CPixelFormatConverter::GetDestinationGeometry(const SConversion& conversion) const {
    const SImageSize size = GetOutputSize({conversion.width, conversion.height}, conversion.edgeHandling);
    return ComputeGeometry(conversion.destinationPixelType, size.width, size.height, conversion.destinationPaddingX);
}

void CPixelFormatConverter::CheckConvertArguments(const SConversion& conversion) const {
    if (conversion.pDestinationBuffer == nullptr || conversion.pSourceBuffer == nullptr) {
        Throw(ConverterError::kNullBuffer, conversion.pDestinationBuffer, conversion.pSourceBuffer);
    }
    if (conversion.pDestinationBuffer == conversion.pSourceBuffer) {
        Throw(ConverterError::kSameBuffer);
    }
    const SBufferGeometry source =
        ComputeGeometry(conversion.sourcePixelType, conversion.width, conversion.height, conversion.sourcePaddingX);
    if (conversion.sourceBufferSize < source.size) {
        Throw(ConverterError::kSourceTooSmall, conversion.sourceBufferSize, source.size);
    }
    const SBufferGeometry destination = GetDestinationGeometry(conversion);
    // Less strict than the test of the source: a destination shorter than its full geometry passes
    // if SizeToLastPixel fits. Plan therefore has to work out separately where writing must stop.
    if (conversion.destinationBufferSize < destination.SizeToLastPixel()) {
        Throw(ConverterError::kDestinationTooSmall, conversion.destinationBufferSize, destination.SizeToLastPixel());
    }
    // Bytes in common would be read after they were written. Only the bytes that are touched count.
    if (Overlap(conversion.pDestinationBuffer, std::min(conversion.destinationBufferSize, destination.size),
                conversion.pSourceBuffer, source.SizeToLastPixel())) {
        Throw(ConverterError::kSameBuffer);
    }
}

SConversionPlan CPixelFormatConverter::Plan(const SConversion& conversion, std::span<const EPixelType> inputs,
                                            const ConverterError::SSelectionErrors& errors) const {
    CheckConvertArguments(conversion);
    const auto input = std::find(inputs.begin(), inputs.end(), conversion.sourcePixelType);
    if (input == inputs.end()) {
        Throw(errors.Input());
    }
    const std::optional<ESink> sink = FindSink(conversion.destinationPixelType);
    if (!sink) {
        // The error receives the input's position in `inputs`, not its type, so reordering a
        // family's kInputs changes the number passed here.
        Throw(errors.Output(static_cast<unsigned>(input - inputs.begin())));
    }

    const SPixelTypeInfo from = GetPixelTypeInfo(conversion.sourcePixelType);
    const SPixelTypeInfo to = GetPixelTypeInfo(conversion.destinationPixelType);
    const SBufferGeometry geometry = GetDestinationGeometry(conversion);
    auto* destination = static_cast<std::uint8_t*>(conversion.pDestinationBuffer);
    // The end is the nearer of the buffer's and the geometry's, which keeps the zero filling of
    // line ends inside a short buffer and off any memory behind the image. The pixels and lines to
    // produce are clipped in every edge mode, while the geometry is clipped only for Clip, so the
    // destination can have room for more than the kernel computes.
    return {
        .source = {static_cast<const std::uint8_t*>(conversion.pSourceBuffer), from,
                   ComputeGeometry(from.type, conversion.width, conversion.height, conversion.sourcePaddingX)},
        .destination = {destination, to, geometry},
        .destinationEnd = destination + std::min(conversion.destinationBufferSize, geometry.size),
        .bottomUp = conversion.bottomUp,
        .sink = *sink,
        .leftShift = ComputeLeftShift(from.bitDepth, to.bitDepth, m_outputIsMsbAligned),
        .pixelsPerLine = GetClippedWidth(conversion.width),
        .linesToProduce = GetClippedHeight(conversion.height),
    };
}

}  // namespace Kavrel::ConverterImpl
