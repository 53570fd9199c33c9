// The converter families: one for each kind of input.
#pragma once

#include <span>

#include "converter/conversionplan.h"
#include "converter/errors.h"

namespace Kavrel::ConverterImpl {

struct SImageSize {
    std::uint32_t width;
    std::uint32_t height;
};

// Base of the families. A family's Convert can leave validation and layout to the shared Plan,
// which asks the virtual clip methods how many pixels and lines the family is able to compute.
// Plan also reads the alignment, so that has to be set before Convert is called.
class CPixelFormatConverter {
public:
    virtual ~CPixelFormatConverter() = default;

    virtual void SetOutputIsMsbAligned(bool msbAligned) { m_outputIsMsbAligned = msbAligned; }
    /// How much of an image the family can compute from complete cells or pairs.
    virtual std::uint32_t GetClippedWidth(std::uint32_t width) const { return width; }
    virtual std::uint32_t GetClippedHeight(std::uint32_t height) const { return height; }
    /// Writes nothing unless all checks pass.
    virtual void Convert(const SConversion& conversion) const = 0;

    SImageSize GetOutputSize(SImageSize sourceSize, EEdgeHandling edgeHandling) const;

protected:
    /// Checks the buffers, and that the pair of types is one of `inputs` and an output. Plans for the clipped size.
    SConversionPlan Plan(const SConversion& conversion, std::span<const EPixelType> inputs,
                         const ConverterError::SSelectionErrors& errors) const;

    // Plan derives the kernel's left shift from it. The mono family assigns it directly in
    // SetParameters, since its own setter throws.
    bool m_outputIsMsbAligned = false;

private:
    SBufferGeometry GetDestinationGeometry(const SConversion& conversion) const;
    void CheckConvertArguments(const SConversion& conversion) const;
};

// Loses one column and one line, because the last ones have no neighbour to complete a cell: 640
// by 480 samples give 639 by 479 pixels.
class CPixelFormatConverterBayer final : public CPixelFormatConverter {
public:
    // clang-format off
    static constexpr EPixelType kInputs[] = {
        BayerGR8,        BayerRG8,        BayerGB8,        BayerBG8,
        BayerGR10,       BayerRG10,       BayerGB10,       BayerBG10,
        BayerGR12,       BayerRG12,       BayerGB12,       BayerBG12,
        BayerGR12Packed, BayerRG12Packed, BayerGB12Packed, BayerBG12Packed,
        BayerGR10p,      BayerRG10p,      BayerGB10p,      BayerBG10p,
        BayerGR12p,      BayerRG12p,      BayerGB12p,      BayerBG12p,
        BayerGR16,       BayerRG16,       BayerGB16,       BayerBG16,
    };
    // clang-format on

    std::uint32_t GetClippedWidth(std::uint32_t width) const override { return width > 0 ? width - 1 : 0; }
    // The test for zero keeps the unsigned subtraction from wrapping to a huge height.
    std::uint32_t GetClippedHeight(std::uint32_t height) const override { return height > 0 ? height - 1 : 0; }
    void Convert(const SConversion& conversion) const override;
};

// Inherits both clip methods unchanged, so the full width and height are converted in every edge
// mode.
class CPixelFormatConverterRGB final : public CPixelFormatConverter {
public:
    static constexpr EPixelType kInputs[] = {RGB8,  BGR8,  RGBa8,         BGRa8, RGB10,       BGR10,
                                             RGB12, BGR12, RGB12V1Packed, RGB16, RGB8_Planar, RGB16_Planar};

    void Convert(const SConversion& conversion) const override;
};

class CPixelFormatConverterYUV422 final : public CPixelFormatConverter {
public:
    static constexpr EPixelType kInputs[] = {YUV422_8_UYVY, YUV422_8, YCbCr422_8_YY_CbCr_Semiplanar,
                                             YCbCr420_8_YY_CbCr_Semiplanar};

    std::uint32_t GetClippedWidth(std::uint32_t width) const override { return width - width % 2; }
    void Convert(const SConversion& conversion) const override;
};

}  // namespace Kavrel::ConverterImpl
