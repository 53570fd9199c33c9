// The nodes Integer, Float, IntSwissKnife and SwissKnife. `Value` is std::int64_t or double.
#pragma once

#include <array>
#include <utility>

#include "formula.h"
#include "nodes/node.h"

namespace GenApi {

/// IInteger or IFloat, on top of Fetch, Store and FetchLimit.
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
    ERepresentation GetRepresentation() const override { return m_representation; }

protected:
    void CheckLimits(Value value) const;
    /// Throws if an integer is off its increment, which counts from `min`.
    virtual void CheckStep(Value value, Value min) const;
    Value ReadLimit(ELimit limit) const;

private:
    Value GetLimit(ELimit limit) const;

    gcstring m_unit;
    ERepresentation m_representation = PureNumber;
};

/// What a number has beyond one in an integer register: an integer, a list of the only values that it takes; a float,
/// how a display writes it.
template <class Value>
class CNumberFeature;

template <>
class CNumberFeature<std::int64_t> : public CNumericFeature<std::int64_t> {
public:
    using CNumericFeature::CNumericFeature;

    std::vector<std::int64_t> GetValidValues() const override;

protected:
    /// For a kind that may list its values, by <ValidValueSet>.
    void LoadValidValues(CElement& element);

private:
    void CheckStep(std::int64_t value, std::int64_t min) const override;

    /// In increasing order. Empty unless it takes only these, and then not its increment.
    std::vector<std::int64_t> m_validValues;
};

template <>
class CNumberFeature<double> : public CNumericFeature<double> {
public:
    using CNumericFeature::CNumericFeature;

    void Load(CElement& element) override;
    EDisplayNotation GetDisplayNotation() const override { return m_notation; }
    std::int64_t GetDisplayPrecision() const override { return m_precision; }

private:
    EDisplayNotation m_notation = fnAutomatic;
    std::int64_t m_precision = 6;
};

/// A limit that it does not state is that of the node from which it has its value. With <pIndex>, the value is the
/// one for the present index, or else the default.
template <class Value>
class CValueNode final : public CNumberFeature<Value> {
public:
    using CNumberFeature<Value>::CNumberFeature;

    void Load(CElement& element) override;

private:
    EAccessMode OwnAccess() const override;
    CNumber Fetch() const override { return GetSource().Read().template As<Value>(); }
    std::optional<CNumber> FetchLimit(ELimit limit) const override;
    void Store(CNumber value, bool verify) override;
    void CheckStore(CNumber value, bool verify) const override;

    const CSource& GetSource() const;
    CSource& GetSource() { return const_cast<CSource&>(std::as_const(*this).GetSource()); }

    CSource m_value;
    const CNumberNode* m_index = nullptr;
    IndexedSources m_indexedValues;
    /// Each write goes to these too.
    std::vector<CNumberNode*> m_copies;
    std::array<std::optional<CSource>, 3> m_limits;
};

/// Whether all the nodes that a formula names can be read.
bool AreReadable(const Variables& variables);

template <class Value>
class CFormulaNode final : public CNumberFeature<Value> {
public:
    using CNumberFeature<Value>::CNumberFeature;

    void Load(CElement& element) override;

private:
    EAccessMode OwnAccess() const override { return AreReadable(m_variables) ? RO : NA; }
    CNumber Fetch() const override { return m_formula.Evaluate(); }

    Variables m_variables;
    CFormula<Value> m_formula;
};

}  // namespace GenApi
