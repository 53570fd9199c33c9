#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "operations.h"

namespace GenApi {

class CNumberNode;

using Variables = std::map<std::string, const CNumberNode*, std::less<>>;

/// A formula, compiled for a small stack machine. It computes in `Value`, which is std::int64_t or double.
///
/// Operators and their precedence are those of C, with "=" and "<>" for equality and "**" for powers. "&&", "||" and
/// "?:" evaluate only the operands that they need.
template <class Value>
class CFormula {
public:
    CFormula() = default;
    /// `nodeName` is for error messages.
    CFormula(std::string nodeName, std::string_view text, const Variables& variables);

    Value Evaluate() const;

private:
    class CParser;

    /// Bounds the parser's recursion, and with it the operands that wait on the stack.
    static constexpr int kMaxNesting = 100;

    struct SJump {
        std::size_t target;
        /// Takes a value from the stack, and jumps only if that is zero.
        bool ifZero;
    };
    using Step = std::variant<Value, const CNumberNode*, const SOperator*, const SFunction*, SJump>;

    template <class Operation, class... Operands>
    Value Apply(const Operation& operation, Operands... operands) const;

    std::string m_nodeName;
    std::vector<Step> m_steps;
};

}  // namespace GenApi
