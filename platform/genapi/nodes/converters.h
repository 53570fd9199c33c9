// The nodes Converter and IntConverter: a value that another node holds in other units.
#pragma once

#include "nodes/numbers.h"

namespace GenApi {

/// <FormulaFrom> turns the value of <pValue>, TO, into its own; <FormulaTo> turns a value, FROM, back. Its limits
/// are those of <pValue>, turned, or none where the formula fails on one of them. With a varying <Slope> it has none:
/// turned limits bound nothing then, and <pValue> judges what arrives.
template <class Value>
class CConverterNode final : public CNumberFeature<Value> {
public:
    using CNumberFeature<Value>::CNumberFeature;

    void Load(CElement& element) override;

private:
    EAccessMode OwnAccess() const override;
    CNumber Fetch() const override { return m_fromTarget.Evaluate(m_target->Read()); }
    std::optional<CNumber> FetchLimit(ELimit limit) const override;
    void Store(CNumber value, bool verify) override;
    void CheckStore(CNumber value, bool verify) const override;

    std::optional<Value> Convert(std::optional<CNumber> targetValue) const;

    CNumberNode* m_target = nullptr;
    Variables m_variables;
    CFormula<Value> m_toTarget;
    CFormula<Value> m_fromTarget;
    bool m_hasVaryingSlope = false;
};

}  // namespace GenApi
