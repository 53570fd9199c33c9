/*
 * Implements reading, writing and checking of integer and float nodes, whether they hold their
 * value, link to it or compute it. A public read or write opens a call on the shared map state,
 * then goes through Read or Write of the base to the Fetch or Store of the concrete node. Limits
 * come through ReadLimit, which falls back to the range of the type. A value node asks its source
 * and copies whether they take a value before it writes to any.
 */
#include "nodes/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "element.h"

namespace GenApi {
namespace {

// Indexed by ELimit, so the order is minimum, maximum, increment. It takes lowest() because min()
// of a double is a tiny positive number.
template <class Value>
constexpr Value kLimitsOfType[] = {std::numeric_limits<Value>::lowest(), std::numeric_limits<Value>::max(),
                                   std::is_integral_v<Value> ? 1 : 0};

}  // namespace

bool AreReadable(const Variables& variables) {
    return std::all_of(variables.begin(), variables.end(),
                       [](const auto& variable) { return IsReadable(variable.second->Access()); });
}

template <class Value>
void CNumericFeature<Value>::Load(CElement& element) {
    CNumberNode::Load(element);
    m_unit = element.FindText("Unit").value_or("");
    m_representation = element.GetChoice(
        "Representation", {"Linear", "Logarithmic", "Boolean", "PureNumber", "HexNumber", "IPV4Address", "MACAddress"},
        PureNumber);
}

std::vector<std::int64_t> CNumberFeature<std::int64_t>::GetValidValues() const {
    const CCall call(m_state);
    // With the values 1, 2, 4, 8 and limits 2 to 5 this gives 2 and 4. The second search starts at
    // first, so a maximum below the minimum gives an empty list, not a reversed range.
    const auto first = std::lower_bound(m_validValues.begin(), m_validValues.end(), ReadLimit(Limit_Min));
    return {first, std::upper_bound(first, m_validValues.end(), ReadLimit(Limit_Max))};
}

void CNumberFeature<std::int64_t>::LoadValidValues(CElement& element) {
    m_validValues = element.GetList<std::int64_t>("ValidValueSet");
    // The binary searches need this order, and unique removes only equal neighbours.
    std::sort(m_validValues.begin(), m_validValues.end());
    m_validValues.erase(std::unique(m_validValues.begin(), m_validValues.end()), m_validValues.end());
}

// A list replaces the increment, but not the range, which CheckLimits has tested by then.
void CNumberFeature<std::int64_t>::CheckStep(std::int64_t value, std::int64_t min) const {
    if (m_validValues.empty()) {
        CNumericFeature::CheckStep(value, min);
    } else if (!std::binary_search(m_validValues.begin(), m_validValues.end(), value)) {
        Throw(Error::kNotListed, m_name, value);
    }
}

void CNumberFeature<double>::Load(CElement& element) {
    CNumericFeature::Load(element);
    m_notation = element.GetChoice("DisplayNotation", {"Automatic", "Fixed", "Scientific"}, fnAutomatic);
    m_precision = element.Find<std::int64_t>("DisplayPrecision").value_or(6);
}

template <class Value>
Value CNumericFeature<Value>::GetValue(bool verify, bool ignoreCache) const {
    const CCall call(m_state, ignoreCache);
    const auto value = Read().template As<Value>();
    if (verify) {
        CheckLimits(value);
    }
    return value;
}

template <class Value>
void CNumericFeature<Value>::SetValue(Value value, bool verify) {
    // NaN would pass the range test in CheckLimits, as it compares false with both limits.
    // Integers are always finite.
    if (!std::isfinite(value)) {
        Throw(Error::kNotFinite, m_name);
    }
    const CWriteCall call(m_state);
    Write(value, verify);
}

template <class Value>
void CNumericFeature<Value>::CheckLimits(Value value) const {
    const Value min = ReadLimit(Limit_Min);
    const Value max = ReadLimit(Limit_Max);
    if (value < min || value > max) {
        Throw(Error::kOutsideLimits, m_name, min, max, value);
    }
    CheckStep(value, min);
}

template <class Value>
void CNumericFeature<Value>::CheckStep(Value value, Value min) const {
    if constexpr (std::is_integral_v<Value>) {
        const Value increment = ReadLimit(Limit_Inc);
        // Unsigned, since the distance from the lowest to the highest int64 would overflow a
        // signed one. From minimum 10 in steps of 4, 18 passes with distance 8 and 20 throws with
        // distance 10. Testing the increment first also keeps zero out of the modulo.
        const std::uint64_t distance = static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(min);
        if (increment > 1 && distance % increment != 0) {
            Throw(Error::kOffIncrement, m_name, min, increment, value);
        }
    }
}

template <class Value>
Value CNumericFeature<Value>::GetLimit(ELimit limit) const {
    const CCall call(m_state);
    return ReadLimit(limit);
}

template <class Value>
Value CNumericFeature<Value>::ReadLimit(ELimit limit) const {
    return FindLimit(limit).value_or(kLimitsOfType<Value>[limit]).template As<Value>();
}

template <class Value>
void CValueNode<Value>::Load(CElement& element) {
    CNumberFeature<Value>::Load(element);
    m_index = element.FindLink<CNumberNode>("pIndex");
    if (m_index != nullptr) {
        m_indexedValues = element.GetIndexedSources<Value>("ValueIndexed");
        // Stands in for each index that ValueIndexed does not list.
        m_value = element.GetSource<Value>("ValueDefault");
    } else {
        m_value = element.GetSource<Value>("Value");
    }
    m_copies = element.GetLinksTo<CNumberNode>("pValueCopy");
    // Only the integer feature has LoadValidValues, so the call must not be compiled for double.
    if constexpr (std::is_integral_v<Value>) {
        this->LoadValidValues(element);
    }
    // In the order of ELimit, which indexes the array.
    m_limits = {element.FindSource<Value>("Min"), element.FindSource<Value>("Max"), element.FindSource<Value>("Inc")};
}

template <class Value>
EAccessMode CValueNode<Value>::OwnAccess() const {
    // GetSource reads the index, which would throw here instead of giving a mode.
    if (m_index != nullptr && !IsReadable(m_index->Access())) {
        return NA;
    }
    return GetSource().Access();
}

// The first match wins if an index is listed twice. With entries for 0 and 1, index 5 gives the
// default.
template <class Value>
const CSource& CValueNode<Value>::GetSource() const {
    if (m_index == nullptr) {
        return m_value;
    }
    const auto index = m_index->Read().template As<std::int64_t>();
    const auto found = std::find_if(m_indexedValues.begin(), m_indexedValues.end(),
                                    [&](const auto& indexed) { return indexed.first == index; });
    return found != m_indexedValues.end() ? found->second : m_value;
}

template <class Value>
std::optional<CNumber> CValueNode<Value>::FetchLimit(ELimit limit) const {
    if (const std::optional<CSource>& own = m_limits[limit]) {
        return own->Read();
    }
    const std::optional<CNumber> inherited = GetSource().FindLimit(limit);
    // The range of an integer also binds a float that keeps its value there.
    return std::is_integral_v<Value> ? inherited.value_or(kLimitsOfType<Value>[limit]) : inherited;
}

template <class Value>
void CValueNode<Value>::Store(CNumber value, bool verify) {
    // A value that a copy refuses must not reach the source or the copies before it.
    CheckStore(value, verify);
    GetSource().Write(value.As<Value>(), verify);
    for (CNumberNode* copy : m_copies) {
        copy->Write(value.As<Value>(), verify);
    }
}

// Takes the same path as Store but only asks, so that linked nodes further down can refuse too.
template <class Value>
void CValueNode<Value>::CheckStore(CNumber value, bool verify) const {
    if (verify) {
        this->CheckLimits(value.As<Value>());
    }
    GetSource().CheckWrite(value.As<Value>(), verify);
    for (const CNumberNode* copy : m_copies) {
        copy->CheckWrite(value.As<Value>(), verify);
    }
}

// Nothing here writes: access is RO at best, so Write throws before it reaches Store.
template <class Value>
void CFormulaNode<Value>::Load(CElement& element) {
    CNumberFeature<Value>::Load(element);
    const SFormulaNames names = element.GetFormulaNames();
    m_variables = names.variables;
    m_formula = element.GetFormula<Value>("Formula", names);
}

// The template bodies are in this file, so other files can link only to the types listed here.
template class CNumericFeature<std::int64_t>;
template class CNumericFeature<double>;
template class CValueNode<std::int64_t>;
template class CValueNode<double>;
template class CFormulaNode<std::int64_t>;
template class CFormulaNode<double>;

}  // namespace GenApi
