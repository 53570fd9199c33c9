/*
 * Keeps a lookup table in step with the mono parameters and converts with it. SetParameters comes
 * before Convert: it rebuilds the table only if ParametersDiffer says so, and remembers the
 * parameters for the next comparison. An empty table is a valid state, in which the kernel does
 * the shifting itself.
 */
#include "converter/pixelformatconvertermono.h"

#include <kavrel/base/pixelarithmetic.h>

namespace Kavrel::ConverterImpl {

void CPixelFormatConverterMono::SetOutputIsMsbAligned(bool) {
    Throw(ConverterError::kAlignmentSetAlone);
}

void CPixelFormatConverterMono::Convert(const SConversion& conversion) const {
    SelectAndConvertMono(Plan(conversion, kInputs, ConverterError::kMonoSelection), m_table);
}

void CPixelFormatConverterMono::SetParameters(const SMonoParameters& parameters) {
    if (ParametersDiffer(parameters)) {
        ReleaseLookupTables();
        m_table = BuildLookupTable(parameters);
    }
    m_parameters = parameters;
    m_outputIsMsbAligned = parameters.outputIsMsbAligned;
}

bool CPixelFormatConverterMono::ParametersDiffer(const SMonoParameters& parameters) const {
    // With no table held and none needed, a change of type or alignment costs nothing here;
    // SetParameters still stores it.
    if (!parameters.NeedsTable() && m_table.IsEmpty()) {
        return false;
    }
    if (parameters.monoConversionMethod != m_parameters.monoConversionMethod ||
        parameters.outputPixelType != m_parameters.outputPixelType ||
        parameters.inputPixelType != m_parameters.inputPixelType) {
        return true;
    }
    // A gamma table depends on neither the extra shift nor the alignment, so changing those keeps
    // it.
    if (parameters.monoConversionMethod == EMonoMethod::Gamma) {
        return parameters.gamma != m_parameters.gamma;
    }
    return parameters.additionalLeftShift != m_parameters.additionalLeftShift ||
           parameters.outputIsMsbAligned != m_parameters.outputIsMsbAligned;
}

void CPixelFormatConverterMono::ReleaseLookupTables() {
    // If building then throws, these types match no real request, so a retry that needs a table is
    // seen as different.
    m_parameters.outputPixelType = PixelType_Undefined;
    m_parameters.inputPixelType = PixelType_Undefined;
    m_table = {};
}

CLookupTable CPixelFormatConverterMono::BuildLookupTable(const SMonoParameters& parameters) {
    const auto inputDepth = static_cast<int>(BitDepth(parameters.inputPixelType));
    const auto outputDepth = static_cast<int>(BitDepth(parameters.outputPixelType));
    if (outputDepth > 16) {
        Throw(ConverterError::kOutputTooDeep);
    }
    if (!parameters.NeedsTable()) {
        return {};
    }
    if (parameters.monoConversionMethod == EMonoMethod::Gamma) {
        return CLookupTable::ForGamma(inputDepth, outputDepth, parameters.gamma);
    }
    // On top of what a kernel would do: its shift, and its taking the top of the word.
    const int usualShift =
        ComputeLeftShift(inputDepth, outputDepth, parameters.outputIsMsbAligned) - (16 - outputDepth);
    // For an 8-bit output, a kernel shift of 4 counts as 4 - 8 = -4; an additional 1 makes it -3,
    // and 0x0FF becomes 0x1F. The sum is taken in 64 bits, so an extreme additional shift cannot
    // overflow before ForShift clamps it.
    return CLookupTable::ForShift(inputDepth, outputDepth, std::int64_t{parameters.additionalLeftShift} + usualShift);
}

}  // namespace Kavrel::ConverterImpl
