/*
 * Chooses one of four converter families by the pixel type of the source, and hands it a single
 * request made from the source and the current node settings. Both Convert overloads end in
 * ConvertBuffer; the one for images first resets the destination to the format that
 * GetOutputFormat works out, which also answers size queries. The settings are read anew for each
 * call, so a changed node takes effect with the next conversion. The families are members, and
 * ConvertBuffer sets up the chosen one before it converts.
 */
#include "converter/imageformatconverterimpl.h"

#include <kavrel/base/pixelarithmetic.h>

#include <algorithm>

#include "core/nodeaccess.h"

namespace Kavrel {
namespace {

using namespace ConverterImpl;

// Searches the family's own input list, so a type added to kInputs is also routed to that family.
template <class Family>
bool Takes(EPixelType type) {
    return std::find(std::begin(Family::kInputs), std::end(Family::kInputs), type) != std::end(Family::kInputs);
}

}  // namespace

// Assignment goes through SetValue, so it refuses the same types.
auto CImageFormatConverter::CImageFormatConverterImpl::COutputPixelFormatEnum::operator=(EPixelType outputPixelType)
    -> COutputPixelFormatEnum& {
    SetValue(outputPixelType);
    return *this;
}

void CImageFormatConverter::CImageFormatConverterImpl::COutputPixelFormatEnum::SetValue(EPixelType outputPixelType) {
    // The check throws before m_value changes, so a refused type leaves the former one in place.
    if (!IsSupportedOutputFormat(outputPixelType)) {
        Throw(ConverterError::kUnsupportedOutputSetting, outputPixelType);
    }
    m_value = outputPixelType;
}

// Must name the same families as SelectConverter. A type reported as an input here but not
// selected there would fail only when it is converted.
bool CImageFormatConverter::CImageFormatConverterImpl::IsInput(EPixelType type) {
    return Takes<CPixelFormatConverterMono>(type) || Takes<CPixelFormatConverterBayer>(type) ||
           Takes<CPixelFormatConverterRGB>(type) || Takes<CPixelFormatConverterYUV422>(type);
}

// The first family that lists the type wins. The caller supplies the error, because its source
// line differs between asking for a size and converting.
CPixelFormatConverter& CImageFormatConverter::CImageFormatConverterImpl::SelectConverter(
    EPixelType sourceType, const GenICam::InvalidArgumentError& unsupported) {
    if (Takes<CPixelFormatConverterMono>(sourceType)) {
        return m_mono;
    }
    if (Takes<CPixelFormatConverterBayer>(sourceType)) {
        return m_bayer;
    }
    if (Takes<CPixelFormatConverterRGB>(sourceType)) {
        return m_rgb;
    }
    if (Takes<CPixelFormatConverterYUV422>(sourceType)) {
        return m_yuv;
    }
    Throw(unsupported);
}

std::size_t CImageFormatConverter::CImageFormatConverterImpl::GetOutputPaddingX() const {
    // The cast keeps the low 32 bits of the node's 64-bit value.
    return static_cast<std::uint32_t>(GetIntegerValueOrDefault(m_nodes.OutputPaddingX, 0));
}

EImageOrientation CImageFormatConverter::CImageFormatConverterImpl::GetOutputOrientation(
    EImageOrientation sourceOrientation) const {
    // The values continue from 1, so TopDown is 2 and BottomUp is 3. With any other value the
    // output keeps the orientation of the source.
    enum : std::int64_t { Unchanged = 1, TopDown, BottomUp };
    const std::int64_t value = GetIntegerValueOrDefault(m_nodes.OutputOrientationVal, Unchanged);
    return value == TopDown    ? ImageOrientation_TopDown
           : value == BottomUp ? ImageOrientation_BottomUp
                               : sourceOrientation;
}

EEdgeHandling CImageFormatConverter::CImageFormatConverterImpl::GetInconvertibleEdgeHandling() const {
    // The default 0 is no enumerator, but a valid value, since the enumeration has a fixed
    // underlying type. Like any value other than 1 and 3, it ends as Clip.
    const auto value = EEdgeHandling{GetIntegerValueOrDefault(m_nodes.InconvertibleEdgeHandlingVal, 0)};
    return value == EEdgeHandling::SetZero || value == EEdgeHandling::Extend ? value : EEdgeHandling::Clip;
}

bool CImageFormatConverter::CImageFormatConverterImpl::IsMsbAligned() const {
    return GetIntegerValueOrDefault(m_nodes.OutputBitAlignmentVal, 0) != 0;
}

SMonoParameters CImageFormatConverter::CImageFormatConverterImpl::GetMonoParameters(EPixelType sourceType) const {
    constexpr auto kGamma = static_cast<std::int64_t>(EMonoMethod::Gamma);
    // Gamma is the default. Any value other than that of Gamma selects Truncate.
    const bool gamma = GetIntegerValueOrDefault(m_nodes.MonoConversionMethodVal, kGamma) == kGamma;
    return {
        .outputPixelType = outputPixelFormat,
        .inputPixelType = sourceType,
        .monoConversionMethod = gamma ? EMonoMethod::Gamma : EMonoMethod::Truncate,
        .additionalLeftShift = static_cast<std::int32_t>(GetIntegerValueOrDefault(m_nodes.AdditionalLeftShift, 0)),
        .gamma = GetFloatValueOrDefault(m_nodes.Gamma, 1.0),
        .outputIsMsbAligned = IsMsbAligned(),
    };
}

// Throws kNoFamilyToAsk for a type that no family takes. The family decides the size, since the
// edge handling settles what becomes of the last column and line.
SImageFormat CImageFormatConverter::CImageFormatConverterImpl::GetOutputFormat(const SImageFormat& source) {
    const SImageSize size = SelectConverter(source.pixelType, ConverterError::kNoFamilyToAsk)
                                .GetOutputSize({source.width, source.height}, GetInconvertibleEdgeHandling());
    return {outputPixelFormat, size.width, size.height, GetOutputPaddingX(), GetOutputOrientation(source.orientation)};
}

// Only the mono family is prepared in advance. For other types the call does no more than refuse
// those without a family. Convert does not depend on this call, as ConvertBuffer sets the
// parameters again.
void CImageFormatConverter::CImageFormatConverterImpl::Initialize(EPixelType sourceType) {
    if (&SelectConverter(sourceType, ConverterError::kNoFamilyToConvert) == &m_mono) {
        m_mono.SetParameters(GetMonoParameters(sourceType));
    }
}

// True for every type outside the mono family, even one that no family takes. A mono type turns
// false again once a node or the output format changes its parameters.
bool CImageFormatConverter::CImageFormatConverterImpl::IsInitialized(EPixelType sourceType) const {
    return !Takes<CPixelFormatConverterMono>(sourceType) || !m_mono.ParametersDiffer(GetMonoParameters(sourceType));
}

// Tells whether an image already is what a conversion would produce. With the orientation left
// unchanged, GetOutputOrientation returns its argument and that test passes; set to top-down, it
// passes for a top-down image alone. A mono image that matches in layout still fails if its values
// have to go through the table.
bool CImageFormatConverter::CImageFormatConverterImpl::ImageHasDestinationFormat(EPixelType type, std::size_t paddingX,
                                                                                 EImageOrientation orientation) const {
    return type == outputPixelFormat && paddingX == GetOutputPaddingX() &&
           orientation == GetOutputOrientation(orientation) &&
           !(IsMonoImage(type) && GetMonoParameters(type).NeedsTable());
}

// Uses the padding of the output, not that of the source, and throws for a source type without a
// family.
std::size_t CImageFormatConverter::CImageFormatConverterImpl::GetBufferSizeForConversion(const SImageFormat& source) {
    const SImageFormat output = GetOutputFormat(source);
    return ComputeBufferSize(output.pixelType, output.width, output.height, output.paddingX);
}

void CImageFormatConverter::CImageFormatConverterImpl::Convert(void* destination, std::size_t destinationSize,
                                                               const SImageView& source) {
    // Width and height stay zero here, as ConvertBuffer does not read them: the family gets the
    // size of the source.
    const SImageFormat format{.pixelType = outputPixelFormat,
                              .paddingX = GetOutputPaddingX(),
                              .orientation = GetOutputOrientation(source.format.orientation)};
    ConvertBuffer(destination, destinationSize, format, source);
}

void CImageFormatConverter::CImageFormatConverterImpl::Convert(IReusableImage& destination, const SImageView& source) {
    // The family refuses such a source too, but only once the image has been reset, which a refusal must not do.
    const std::size_t needed = source.format.Geometry().size;
    if (source.buffer == nullptr) {
        Throw(ConverterError::kNullBuffer, destination.GetBuffer(), source.buffer);
    }
    if (source.size < needed) {
        Throw(ConverterError::kSourceTooSmall, source.size, needed);
    }
    // A source type without a family throws in here, still ahead of the reset.
    const SImageFormat output = PrepareDestination(destination, source.format);
    // The family writes the lines that the source gives, in the type, padding and line order that the image chose. A
    // caller's image that kept another size would get them scrambled.
    const SImageFormat reset = SImageFormat::Of(destination);
    if (reset.width != output.width || reset.height != output.height) {
        Throw(ConverterError::kDestinationKeptSize);
    }
    // The buffer is asked for only now, since the reset may have given the image other memory. The
    // format is the one that the image reports, so its own padding and line order are respected.
    ConvertBuffer(destination.GetBuffer(), destination.GetImageSize(), reset, source);
}

// Returns the format that was asked for, not the one that the image took. Convert compares the
// two.
SImageFormat CImageFormatConverter::CImageFormatConverterImpl::PrepareDestination(IReusableImage& destination,
                                                                                  const SImageFormat& source) {
    const SImageFormat output = GetOutputFormat(source);
    // An image without support for padding is not told of it. Convert reads the padding that the
    // image really has afterwards.
    if (destination.IsAdditionalPaddingSupported()) {
        destination.Reset(output.pixelType, output.width, output.height, output.paddingX, output.orientation);
    } else {
        destination.Reset(output.pixelType, output.width, output.height, output.orientation);
    }
    return output;
}

void CImageFormatConverter::CImageFormatConverterImpl::ConvertBuffer(void* destination, std::size_t destinationSize,
                                                                     const SImageFormat& destinationFormat,
                                                                     const SImageView& source) {
    const SImageFormat& from = source.format;
    CPixelFormatConverter& family = SelectConverter(from.pixelType, ConverterError::kNoFamilyToConvert);
    // The mono family must get all its parameters in one call, alignment included. The others take
    // the alignment alone.
    if (&family == &m_mono) {
        SMonoParameters parameters = GetMonoParameters(from.pixelType);
        // The table must fit what is written, even if an application's image did not take the type asked of it.
        parameters.outputPixelType = destinationFormat.pixelType;
        m_mono.SetParameters(parameters);
    } else {
        family.SetOutputIsMsbAligned(IsMsbAligned());
    }
    // Width and height are those of the source, and the family derives the output size from them
    // and the edge handling. bottomUp means that the line order is reversed, not that the
    // destination is bottom-up: a bottom-up source with a top-down destination sets it, while two
    // bottom-up images do not.
    family.Convert({
        .pDestinationBuffer = destination,
        .destinationBufferSize = destinationSize,
        .pSourceBuffer = source.buffer,
        .sourceBufferSize = source.size,
        .sourcePixelType = from.pixelType,
        .width = from.width,
        .height = from.height,
        .sourcePaddingX = from.paddingX,
        .destinationPixelType = destinationFormat.pixelType,
        .destinationPaddingX = destinationFormat.paddingX,
        .edgeHandling = GetInconvertibleEdgeHandling(),
        .bottomUp = destinationFormat.orientation != from.orientation,
    });
}

}  // namespace Kavrel
