#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "number.h"
#include "operations.h"
#include "place.h"

namespace GenApi {

class CNumberNode;

using Variables = std::map<std::string, const CNumberNode*, std::less<>>;

/// The text of a formula or expression, and where it stands in the description.
struct SFormulaText {
    std::string text;
    SPlace place;
};

/// What the names in a formula stand for, besides functions and the constants PI and E.
struct SFormulaNames {
    Variables variables;
    std::map<std::string, CNumber, std::less<>> constants;
    /// Formulas of their own, which may name each other.
    std::map<std::string, SFormulaText, std::less<>> expressions;
    /// The name of the value that Evaluate is given, if it is not empty.
    std::string parameter;
};

/// A formula, compiled for a small stack machine. Its result is a `Value`, std::int64_t or double.
///
/// A formula of floats computes in floats wherever it can. An integer formula computes in integers until a float comes
/// in, such as a number with a fraction, the result of a function that only floats have (SQRT) or a power with a
/// negative exponent: an operation on a float gives a float, as in C. Where either formula needs an integer, as for the
/// operands of "&" and for the result of an integer formula, it drops the fraction.
///
/// Operators and their precedence are those of C, with "=" and "<>" for equality and "**" for powers. "&&", "||" and
/// "?:" evaluate only the operands that they need. ROUND takes the decimal places as an optional second argument.
/// Neither parsing nor evaluation recurses, so a formula may nest as deeply as kMaxNesting on any thread.
template <class Value>
class CFormula {
public:
    CFormula() = default;
    /// `nodeName` is for error messages.
    CFormula(std::string nodeName, const SFormulaText& formula, const SFormulaNames& names);

    Value Evaluate(CNumber parameter = {}) const;

private:
    class CParser;

    /// Bounds what the parser holds open at once: brackets, arguments, branches of "?:", expressions, and operators
    /// whose right side is still to come. The deepest descriptions known nest little more than a hundred deep.
    static constexpr std::size_t kMaxNesting = 10000;
    /// Bounds the growth of expressions that name each other.
    static constexpr std::size_t kMaxSteps = 1 << 20;

    struct SJump {
        std::size_t target;
        /// Whether it takes a value from the stack, and jumps only if that is zero or only if it is not.
        enum ECondition { Always, IfZero, IfNotZero } condition;
    };
    struct SParameter {};
    using Step = std::variant<CNumber, const CNumberNode*, const SOperator*, const SFunction*, SJump, SParameter>;

    /// By reference, since a copy of a number whose flag has just been stored waits for the store.
    template <class Operation, class... Operands>
    CNumber Apply(const Operation& operation, const Operands&... operands) const;

    std::string m_nodeName;
    std::vector<Step> m_steps;
    /// The most values that the steps hold on the stack at once.
    std::size_t m_stackSize = 1;
};

}  // namespace GenApi
