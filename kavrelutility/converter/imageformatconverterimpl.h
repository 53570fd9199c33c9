/*
 * Holds the state behind an image format converter: parameters kept as GenApi nodes from an
 * embedded XML, the chosen output pixel type, and four families of pixel converters.
 * SelectConverter hands out one of these families through their common base, so that the
 * conversion code need not know which it has. The output pixel type is a plain member outside the
 * node map, so whoever works on the nodes alone does not reach it.
 */
#pragma once

#include <kavrel/imageformatconverter.h>
#include <kavrel/internal/kavrelpowernodemap.h>

#include "converter/pixelformatconvertermono.h"
#include "core/embeddedxml.h"
#include "core/imageview.h"

namespace Kavrel {

class CImageFormatConverterNodeMapPtr : public CKavrelPowerNodeMapPtr {
public:
    CImageFormatConverterNodeMapPtr()
        : CKavrelPowerNodeMapPtr(CreateNodeMapFromEmbeddedXml("ImageFormatConverterParams")) {}

    // The base class is built before these members, so the node map is already set when each is
    // handed *this. Enumerations are read here as numbers, through integer nodes whose names end
    // in Val.
    CLazyNodePtr<GenApi::IInteger> MonoConversionMethodVal{*this, "MonoConversionMethodVal"};
    CLazyNodePtr<GenApi::IFloat> Gamma{*this, "Gamma"};
    CLazyNodePtr<GenApi::IInteger> AdditionalLeftShift{*this, "AdditionalLeftShift"};
    CLazyNodePtr<GenApi::IInteger> OutputPaddingX{*this, "OutputPaddingX"};
    CLazyNodePtr<GenApi::IInteger> OutputOrientationVal{*this, "OutputOrientationVal"};
    CLazyNodePtr<GenApi::IInteger> InconvertibleEdgeHandlingVal{*this, "InconvertibleEdgeHandlingVal"};
    CLazyNodePtr<GenApi::IInteger> OutputBitAlignmentVal{*this, "OutputBitAlignmentVal"};
};

/// Reads the parameters anew at each call, and passes the work to the family of the source's type.
class KAVREL_HIDDEN CImageFormatConverter::CImageFormatConverterImpl {
public:
    class COutputPixelFormatEnum final : public IOutputPixelFormatEnum {
    public:
        COutputPixelFormatEnum& operator=(EPixelType outputPixelType) override;
        void SetValue(EPixelType outputPixelType) override;
        EPixelType GetValue() const override { return m_value; }
        operator EPixelType() const override { return m_value; }

    private:
        // A converter whose output type was never set gives Mono8.
        EPixelType m_value = Mono8;
    };

    static bool IsInput(EPixelType type);
    // A const converter still gives out a node map that can be written to.
    GenApi::INodeMap& GetNodeMap() const { return *m_nodes.GetNodeMap(); }

    void Initialize(EPixelType sourceType);
    bool IsInitialized(EPixelType sourceType) const;
    // Drops only the mono family's tables; parameters and output pixel type keep their values.
    void Uninitialize() { m_mono.ReleaseLookupTables(); }

    bool ImageHasDestinationFormat(EPixelType type, std::size_t paddingX, EImageOrientation orientation) const;
    std::size_t GetBufferSizeForConversion(const SImageFormat& source);
    void Convert(void* destination, std::size_t destinationSize, const SImageView& source);
    void Convert(IReusableImage& destination, const SImageView& source);

    COutputPixelFormatEnum outputPixelFormat;

private:
    // The caller builds the error before the call, even where the source turns out to be
    // supported.
    ConverterImpl::CPixelFormatConverter& SelectConverter(EPixelType sourceType,
                                                          const GenICam::InvalidArgumentError& unsupported);

    std::size_t GetOutputPaddingX() const;
    // Needs the source's orientation because the parameter can be Unchanged.
    EImageOrientation GetOutputOrientation(EImageOrientation sourceOrientation) const;
    ConverterImpl::EEdgeHandling GetInconvertibleEdgeHandling() const;
    bool IsMsbAligned() const;
    ConverterImpl::SMonoParameters GetMonoParameters(EPixelType sourceType) const;
    SImageFormat GetOutputFormat(const SImageFormat& source);

    /// Returns the format asked of the destination.
    SImageFormat PrepareDestination(IReusableImage& destination, const SImageFormat& source);
    /// The family works out the destination's width and height itself.
    void ConvertBuffer(void* destination, std::size_t destinationSize, const SImageFormat& destinationFormat,
                       const SImageView& source);

    ConverterImpl::CPixelFormatConverterBayer m_bayer;
    ConverterImpl::CPixelFormatConverterYUV422 m_yuv;
    ConverterImpl::CPixelFormatConverterRGB m_rgb;
    ConverterImpl::CPixelFormatConverterMono m_mono;
    CImageFormatConverterNodeMapPtr m_nodes;
};

}  // namespace Kavrel
