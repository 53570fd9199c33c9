/*
 * Forwards the public calls to the implementation object that the converter owns. The overloads
 * first bring their loose parameters or images into one form, a format or a view of the source.
 * Conversions into an image also make sure that resetting the destination cannot harm the source,
 * because the implementation resets it before it converts. Conversions into a plain buffer skip
 * that step and go to the other overload of the implementation.
 */
#include <kavrel/imageformatconverter.h>

#include "converter/errors.h"
#include "converter/imageformatconverterimpl.h"

namespace Kavrel {

// OutputPixelFormat is initialized from a member of the implementation, so m_impl must be declared
// before it: members are initialized in the order of their declaration.
CImageFormatConverter::CImageFormatConverter()
    : m_impl(std::make_unique<CImageFormatConverterImpl>()), OutputPixelFormat(m_impl->outputPixelFormat) {
    _Initialize(&m_impl->GetNodeMap());
}

// Defaulted here, where the implementation type is complete, as its owner needs that to delete it.
CImageFormatConverter::~CImageFormatConverter() = default;

void CImageFormatConverter::Initialize(EPixelType sourcePixelType) {
    m_impl->Initialize(sourcePixelType);
}

bool CImageFormatConverter::IsInitialized(EPixelType sourcePixelType) const {
    return m_impl->IsInitialized(sourcePixelType);
}

void CImageFormatConverter::Uninitialize() {
    m_impl->Uninitialize();
}

bool CImageFormatConverter::ImageHasDestinationFormat(EPixelType pixelType, std::size_t paddingX,
                                                      EImageOrientation orientation) const {
    return m_impl->ImageHasDestinationFormat(pixelType, paddingX, orientation);
}

bool CImageFormatConverter::ImageHasDestinationFormat(const IImage& image) const {
    return m_impl->ImageHasDestinationFormat(image.GetPixelType(), image.GetPaddingX(), image.GetOrientation());
}

// Padding and orientation of the source are left out, since the size of the output does not depend
// on them.
std::size_t CImageFormatConverter::GetBufferSizeForConversion(EPixelType sourcePixelType, std::uint32_t sourceWidth,
                                                              std::uint32_t sourceHeight) const {
    return m_impl->GetBufferSizeForConversion({sourcePixelType, sourceWidth, sourceHeight});
}

std::size_t CImageFormatConverter::GetBufferSizeForConversion(const IImage& sourceImage) const {
    return m_impl->GetBufferSizeForConversion(SImageFormat::Of(sourceImage));
}

// Nothing is checked at this level. A null or short source buffer is left for the family to
// refuse.
void CImageFormatConverter::Convert(void* pDestinationBuffer, std::size_t destinationBufferSize,
                                    const void* pSourceBuffer, std::size_t sourceBufferSize, EPixelType sourcePixelType,
                                    std::uint32_t sourceWidth, std::uint32_t sourceHeight, std::size_t sourcePaddingX,
                                    EImageOrientation sourceOrientation) {
    const SImageFormat format{sourcePixelType, sourceWidth, sourceHeight, sourcePaddingX, sourceOrientation};
    m_impl->Convert(pDestinationBuffer, destinationBufferSize, {pSourceBuffer, sourceBufferSize, format});
}

void CImageFormatConverter::Convert(void* pDestinationBuffer, std::size_t destinationBufferSize,
                                    const IImage& sourceImage) {
    // An invalid image is refused before a view of it is taken.
    if (!sourceImage.IsValid()) {
        Throw(ConverterError::kInvalidSourceForBuffer);
    }
    m_impl->Convert(pDestinationBuffer, destinationBufferSize, SImageView::Of(sourceImage));
}

void CImageFormatConverter::Convert(IReusableImage& destinationImage, const void* pSourceBuffer,
                                    std::size_t sourceBufferSize, EPixelType sourcePixelType, std::uint32_t sourceWidth,
                                    std::uint32_t sourceHeight, std::size_t sourcePaddingX,
                                    EImageOrientation sourceOrientation) {
    const SImageView source{pSourceBuffer,
                            sourceBufferSize,
                            {sourcePixelType, sourceWidth, sourceHeight, sourcePaddingX, sourceOrientation}};
    // This must come before the implementation resets the destination, as a reset may release or
    // reuse the memory that the source lies in.
    if (ResetMayTouch(destinationImage, source)) {
        Throw(ConverterError::kSourceInDestination);
    }
    m_impl->Convert(destinationImage, source);
}

void CImageFormatConverter::Convert(IReusableImage& destinationImage, const IImage& sourceImage) {
    // Tested first, so that one object in both roles gets the message that suggests a temporary
    // image.
    if (&destinationImage == &sourceImage) {
        Throw(ConverterError::kSameImage);
    }
    if (!sourceImage.IsValid()) {
        Throw(ConverterError::kInvalidSourceForImage);
    }
    const SImageView source = SImageView::Of(sourceImage);
    // Two distinct image objects can still share memory, which the comparison of addresses above
    // does not find.
    if (ResetMayTouch(destinationImage, source)) {
        Throw(ConverterError::kSourceInDestination);
    }
    m_impl->Convert(destinationImage, source);
}

GenApi::INodeMap& CImageFormatConverter::GetNodeMap() {
    return m_impl->GetNodeMap();
}

bool CImageFormatConverter::IsSupportedInputFormat(EPixelType pixelType) {
    return CImageFormatConverterImpl::IsInput(pixelType);
}

// An output is supported exactly if it has a sink. The setter of the output format applies this
// same test.
bool CImageFormatConverter::IsSupportedOutputFormat(EPixelType pixelType) {
    return ConverterImpl::FindSink(pixelType).has_value();
}

}  // namespace Kavrel
