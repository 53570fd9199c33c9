#pragma once

#include <kavrel/image.h>
#include <kavrel/imageformatconverterparams.h>

#include <memory>

namespace Kavrel {

/// Converts images of 55 pixel types to 11. The result is the same to the byte on every processor.
///
/// Set OutputPixelFormat and the inherited parameters once, then call Convert for each frame. A conversion into the
/// same image again allocates no pixel memory.
///
/// Threads: a converter serves one thread at a time, in its const operations too. Separate converters share nothing.
///
/// Errors: an unsupported source type, a null pointer or a buffer that is too small is an InvalidArgumentException,
/// thrown before any byte is written. A destination image may have been reset by then.
class KAVREL_API CImageFormatConverter : public Morvek_ImageFormatConverterParams::CImageFormatConverterParams_Params {
public:
    /// The output type. Setting one that IsSupportedOutputFormat refuses is a RuntimeException and changes nothing.
    struct IOutputPixelFormatEnum {
        virtual IOutputPixelFormatEnum& operator=(EPixelType outputPixelType) = 0;
        virtual void SetValue(EPixelType outputPixelType) = 0;
        virtual EPixelType GetValue() const = 0;
        virtual operator EPixelType() const = 0;
        /// Assigns the type that another converter has.
        IOutputPixelFormatEnum& operator=(const IOutputPixelFormatEnum& other) { return *this = other.GetValue(); }

    protected:
        ~IOutputPixelFormatEnum() = default;
    };

    CImageFormatConverter();
    virtual ~CImageFormatConverter();

    /// Builds ahead of the first frame what a conversion from this type needs: the table for gamma or a shift.
    virtual void Initialize(EPixelType sourcePixelType);
    /// Whether a conversion from this type could start without building or dropping a table.
    virtual bool IsInitialized(EPixelType sourcePixelType) const;
    /// Frees the table.
    virtual void Uninitialize();

    /// Whether an image of this format already is what a conversion would make of it.
    virtual bool ImageHasDestinationFormat(EPixelType pixelType, std::size_t paddingX,
                                           EImageOrientation orientation) const;
    virtual bool ImageHasDestinationFormat(const IImage& image) const;

    virtual std::size_t GetBufferSizeForConversion(EPixelType sourcePixelType, std::uint32_t sourceWidth,
                                                   std::uint32_t sourceHeight) const;
    virtual std::size_t GetBufferSizeForConversion(const IImage& sourceImage) const;

    /// Converts into the caller's buffer, which may lack its last line's padding. Buffers that have a byte in common
    /// are refused with InvalidArgumentException, and nothing is written.
    virtual void Convert(void* pDestinationBuffer, std::size_t destinationBufferSize, const void* pSourceBuffer,
                         std::size_t sourceBufferSize, EPixelType sourcePixelType, std::uint32_t sourceWidth,
                         std::uint32_t sourceHeight, std::size_t sourcePaddingX, EImageOrientation sourceOrientation);
    virtual void Convert(void* pDestinationBuffer, std::size_t destinationBufferSize, const IImage& sourceImage);
    /// Resets the image to the output's format, and converts into it. A source in memory that the reset could write
    /// over or free is refused first; memory that the image shares with another survives, as the reset allocates anew.
    virtual void Convert(IReusableImage& destinationImage, const void* pSourceBuffer, std::size_t sourceBufferSize,
                         EPixelType sourcePixelType, std::uint32_t sourceWidth, std::uint32_t sourceHeight,
                         std::size_t sourcePaddingX, EImageOrientation sourceOrientation);
    virtual void Convert(IReusableImage& destinationImage, const IImage& sourceImage);

    /// The parameters by name, OutputPixelFormat excepted. The map lives as long as the converter.
    virtual GenApi::INodeMap& GetNodeMap();

    static bool IsSupportedInputFormat(EPixelType pixelType);
    /// Mono8, Mono16, RGB8, BGR8, BGRa8, RGB16, RGB8_Planar, RGB16_Planar and the three planar YCbCr types.
    static bool IsSupportedOutputFormat(EPixelType pixelType);

private:
    class CImageFormatConverterImpl;
    std::unique_ptr<CImageFormatConverterImpl> m_impl;

public:
    /// Mono8 at first.
    IOutputPixelFormatEnum& OutputPixelFormat;
};

}  // namespace Kavrel
