/*
 * Connects the typed parameter members of the public class to the nodes of a node map. The
 * constructor binds each public member to a reference object on the heap, which has no node yet,
 * and _Initialize later gives each object its node by name.
 */
#include <kavrel/imageformatconverterparams.h>

namespace Morvek_ImageFormatConverterParams {

struct KAVREL_HIDDEN CImageFormatConverterParams_Params::SReferences {
    GenApi::CEnumerationTRef<OutputBitAlignmentEnums> bitAlignment;
    GenApi::CIntegerRefT<GenApi::IInteger> paddingX;
    GenApi::CEnumerationTRef<OutputOrientationEnums> orientation;
    GenApi::CEnumerationTRef<InconvertibleEdgeHandlingEnums> edgeHandling;
    GenApi::CEnumerationTRef<MonoConversionMethodEnums> monoMethod;
    GenApi::CFloatRefT<GenApi::IFloat> gamma;
    GenApi::CIntegerRefT<GenApi::IInteger> leftShift;
};

// Members are initialised in the order of their declaration, so the class must declare
// m_references ahead of the references bound to its contents.
CImageFormatConverterParams_Params::CImageFormatConverterParams_Params()
    : m_references(std::make_unique<SReferences>()),
      OutputBitAlignment(m_references->bitAlignment),
      OutputPaddingX(m_references->paddingX),
      OutputOrientation(m_references->orientation),
      InconvertibleEdgeHandling(m_references->edgeHandling),
      MonoConversionMethod(m_references->monoMethod),
      Gamma(m_references->gamma),
      AdditionalLeftShift(m_references->leftShift) {}

// Defaulted here, where SReferences is complete, because a unique_ptr needs the complete type to
// delete it.
CImageFormatConverterParams_Params::~CImageFormatConverterParams_Params() = default;

// The node map must not be null, and the strings must match its node and entry names exactly.
void CImageFormatConverterParams_Params::_Initialize(GenApi::INodeMap* nodeMap) {
    SReferences& references = *m_references;
    references.bitAlignment.SetReference(nodeMap->GetNode("OutputBitAlignment"), {"LsbAligned", "MsbAligned"});
    references.paddingX.SetReference(nodeMap->GetNode("OutputPaddingX"));
    references.orientation.SetReference(nodeMap->GetNode("OutputOrientation"), {"Unchanged", "TopDown", "BottomUp"});
    references.edgeHandling.SetReference(nodeMap->GetNode("InconvertibleEdgeHandling"), {"SetZero", "Clip", "Extend"});
    references.monoMethod.SetReference(nodeMap->GetNode("MonoConversionMethod"), {"Gamma", "Truncate"});
    references.gamma.SetReference(nodeMap->GetNode("Gamma"));
    references.leftShift.SetReference(nodeMap->GetNode("AdditionalLeftShift"));
}

}  // namespace Morvek_ImageFormatConverterParams
