// The nodes Integer, Float, IntSwissKnife and SwissKnife. `Value` is std::int64_t or double.
#pragma once

#include <array>

#include "formula.h"
#include "nodes/node.h"

namespace GenApi {

/// IInteger or IFloat, on top of Fetch, Store and FindLimit.
template <class Value>
class CNumericFeature : public CNumberNode, public std::conditional_t<std::is_integral_v<Value>, IInteger, IFloat> {
public:
    using CNumberNode::CNumberNode;

    void Load(CElement& element) override;

    Value GetValue(bool verify, bool ignoreCache) const override;
    void SetValue(Value value, bool verify) override;
    gcstring ToString(bool verify, bool ignoreCache) const override { return Format(GetValue(verify, ignoreCache)); }
    void FromString(const gcstring& text, bool verify) override { SetValue(ParseValue<Value>(m_name, text), verify); }
    Value GetMin() const override { return GetLimit(Limit_Min); }
    Value GetMax() const override { return GetLimit(Limit_Max); }
    Value GetInc() const override { return GetLimit(Limit_Inc); }
    gcstring GetUnit() const override { return m_unit; }

protected:
    void CheckLimits(Value value) const;

private:
    Value GetLimit(ELimit limit) const;
    Value ReadLimit(ELimit limit) const;

    gcstring m_unit;
};

/// A limit that it does not state is that of the node from which it has its value.
template <class Value>
class CValueNode final : public CNumericFeature<Value> {
public:
    using CNumericFeature<Value>::CNumericFeature;

    void Load(CElement& element) override;
    std::optional<CNumber> FindLimit(ELimit limit) const override;

private:
    EAccessMode OwnAccess() const override { return m_value.Access(); }
    CNumber Fetch() const override { return m_value.Read().template As<Value>(); }
    void Store(CNumber value, bool verify) override;

    CSource m_value;
    std::array<std::optional<CSource>, 3> m_limits;
};

template <class Value>
class CFormulaNode final : public CNumericFeature<Value> {
public:
    using CNumericFeature<Value>::CNumericFeature;

    void Load(CElement& element) override;

private:
    EAccessMode OwnAccess() const override;
    CNumber Fetch() const override;

    Variables m_variables;
    CFormula<Value> m_formula;
    CMemo<Value> m_result;
};

}  // namespace GenApi
