#pragma once

#include <kavrel/genapi/references.h>

#include <memory>

namespace Morvek_ImageFormatConverterParams {

enum OutputBitAlignmentEnums {
    OutputBitAlignment_LsbAligned,  ///< Samples keep their value in a deeper output.
    OutputBitAlignment_MsbAligned,  ///< Samples move to the top bits of a deeper output.
};

enum OutputOrientationEnums {
    OutputOrientation_Unchanged,
    OutputOrientation_TopDown,
    OutputOrientation_BottomUp,
};

/// For the last column and line of a Bayer image, and the last column of a YUV image of odd width.
enum InconvertibleEdgeHandlingEnums {
    InconvertibleEdgeHandling_SetZero,
    InconvertibleEdgeHandling_Clip,    ///< They are left out, and the output is smaller than the source.
    InconvertibleEdgeHandling_Extend,  ///< Bayer pixels are made from their neighbours. The YUV column is zero.
};

enum MonoConversionMethodEnums {
    MonoConversionMethod_Gamma,
    MonoConversionMethod_Truncate,
};

/// The parameters of a converter. Each is a feature of its node map, and takes effect at the next conversion:
///     converter.OutputBitAlignment = OutputBitAlignment_MsbAligned;
class KAVREL_API CImageFormatConverterParams_Params {
    struct SReferences;
    std::unique_ptr<SReferences> m_references;

public:
    /// LsbAligned at first.
    GenApi::IEnumerationT<OutputBitAlignmentEnums>& OutputBitAlignment;
    /// Zero bytes behind each line of the output. Ignored for an image that chooses its own padding.
    GenApi::IInteger& OutputPaddingX;
    /// Unchanged at first.
    GenApi::IEnumerationT<OutputOrientationEnums>& OutputOrientation;
    /// SetZero at first.
    GenApi::IEnumerationT<InconvertibleEdgeHandlingEnums>& InconvertibleEdgeHandling;
    /// How the samples of a monochrome source are mapped. Truncate at first.
    GenApi::IEnumerationT<MonoConversionMethodEnums>& MonoConversionMethod;
    /// Available with the method Gamma.
    GenApi::IFloat& Gamma;
    /// From -16 to 16; results saturate. Available with the method Truncate.
    GenApi::IInteger& AdditionalLeftShift;

protected:
    CImageFormatConverterParams_Params();
    ~CImageFormatConverterParams_Params();

    /// Binds the parameters to the nodes of the same names.
    void _Initialize(GenApi::INodeMap* nodeMap);  // NOLINT(bugprone-reserved-identifier)
};

}  // namespace Morvek_ImageFormatConverterParams

namespace Kavrel {
using namespace Morvek_ImageFormatConverterParams;
}
