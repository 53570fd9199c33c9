/*
 * Loads, reads and writes a number through two formulas over another node. A read evaluates one
 * formula on the target's value, while a write evaluates the other and hands the result down. Load
 * must come first, since the other methods follow the target link that it sets.
 */
#include "nodes/converters.h"

#include <algorithm>

#include "element.h"

namespace GenApi {
namespace {

enum ESlope { Increasing, Decreasing, Varying, Automatic };

}  // namespace

template <class Value>
void CConverterNode<Value>::Load(CElement& element) {
    CNumberFeature<Value>::Load(element);
    m_target = element.GetLink<CNumberNode>("pValue");
    SFormulaNames names = element.GetFormulaNames("FROM");
    m_variables = names.variables;
    m_toTarget = element.GetFormula<Value>("FormulaTo", names);
    // Both formulas share the variables; only the name of their input differs.
    names.parameter = "TO";
    m_fromTarget = element.GetFormula<Value>("FormulaFrom", names);
    // Unless the slope varies, limits are ordered after they are turned, whatever it is.
    m_hasVaryingSlope =
        element.GetChoice("Slope", {"Increasing", "Decreasing", "Varying", "Automatic"}, Automatic) == Varying;
    element.GetChoice("IsLinear", {"No", "Yes"}, false);
}

template <class Value>
EAccessMode CConverterNode<Value>::OwnAccess() const {
    // Reading and writing each evaluate a formula, so a variable that cannot be read rules out
    // both, whatever the target allows.
    return AreReadable(m_variables) ? m_target->Access() : NA;
}

template <class Value>
std::optional<Value> CConverterNode<Value>::Convert(std::optional<CNumber> targetValue) const {
    if (!targetValue) {
        return std::nullopt;
    }
    try {
        return m_fromTarget.Evaluate(*targetValue);
    } catch (const GenICam::GenericException&) {
        return std::nullopt;
    }
}

// Turns both ends even when asked for one, since a falling formula swaps them: TO * -2 over 0 to
// 10 gives 0 and -20, so the minimum is -20. One missing end drops both.
template <class Value>
std::optional<CNumber> CConverterNode<Value>::FetchLimit(ELimit limit) const {
    if (limit == Limit_Inc || m_hasVaryingSlope) {
        return std::nullopt;
    }
    const std::optional<Value> first = Convert(m_target->FindLimit(Limit_Min));
    const std::optional<Value> second = Convert(m_target->FindLimit(Limit_Max));
    if (!first || !second) {
        return std::nullopt;
    }
    return limit == Limit_Min ? std::min(*first, *second) : std::max(*first, *second);
}

template <class Value>
void CConverterNode<Value>::Store(CNumber value, bool verify) {
    // This check is in the node's own units; verify is passed on so that the target can judge the
    // turned value too.
    if (verify) {
        this->CheckLimits(value.As<Value>());
    }
    m_target->Write(m_toTarget.Evaluate(value.As<Value>()), verify);
}

template <class Value>
void CConverterNode<Value>::CheckStore(CNumber value, bool verify) const {
    if (verify) {
        this->CheckLimits(value.As<Value>());
    }
    m_target->CheckWrite(m_toTarget.Evaluate(value.As<Value>()), verify);
}

template class CConverterNode<std::int64_t>;
template class CConverterNode<double>;

}  // namespace GenApi
