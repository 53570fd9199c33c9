#pragma once

#include "converter/lookuptable.h"
#include "converter/pixelformatconverter.h"

namespace Kavrel::ConverterImpl {

enum class EMonoMethod { Gamma = 1, Truncate = 2 };

struct SMonoParameters {
    EPixelType outputPixelType = PixelType_Undefined;
    EPixelType inputPixelType = PixelType_Undefined;
    EMonoMethod monoConversionMethod = EMonoMethod::Truncate;
    std::int32_t additionalLeftShift = 0;
    double gamma = 1.0;
    bool outputIsMsbAligned = false;

    bool NeedsTable() const { return monoConversionMethod == EMonoMethod::Gamma || additionalLeftShift != 0; }
};

/// The only family with state: a lookup table, which is kept until a parameter that it depends on changes.
class CPixelFormatConverterMono final : public CPixelFormatConverter {
public:
    static constexpr EPixelType kInputs[] = {Mono1LsbPacked, Mono2LsbPacked, Mono4LsbPacked, Mono8,
                                             Mono10,         Mono10Packed,   Mono10p,        Mono12,
                                             Mono12Packed,   Mono12p,        Mono16};

    /// Always throws: the table depends on the alignment, so it is set with the other parameters.
    void SetOutputIsMsbAligned(bool msbAligned) override;
    /// The pair of types must be the one last given to SetParameters.
    void Convert(const SConversion& conversion) const override;

    /// If the table cannot be built, none is left, and the same call fails again.
    void SetParameters(const SMonoParameters& parameters);
    /// Whether SetParameters would build or drop a table.
    bool ParametersDiffer(const SMonoParameters& parameters) const;
    void ReleaseLookupTables();

private:
    static CLookupTable BuildLookupTable(const SMonoParameters& parameters);

    SMonoParameters m_parameters;
    CLookupTable m_table;
};

void SelectAndConvertMono(const SConversionPlan& plan, const CLookupTable& table);

}  // namespace Kavrel::ConverterImpl
