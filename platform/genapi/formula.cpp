#include "formula.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "errors.h"
#include "nodes/node.h"

namespace GenApi {
namespace {

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool IsWordCharacter(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.';
}

/// The length of the name or number with which the text begins.
std::size_t MeasureWord(std::string_view text) {
    const auto endOfWord = [&](std::size_t start) {
        return std::find_if_not(text.begin() + start, text.end(), IsWordCharacter) - text.begin();
    };
    const std::string_view word = text.substr(0, endOfWord(0));
    const std::string_view rest = text.substr(word.size());
    const bool awaitsExponent = (word.ends_with('e') || word.ends_with('E')) &&
                                word.find_first_not_of("0123456789.") == word.size() - 1 && word.size() > 1;
    return awaitsExponent && (rest.starts_with('-') || rest.starts_with('+')) ? endOfWord(word.size() + 1)
                                                                              : word.size();
}

/// A prefix operator is a binary one with a fixed left operand.
struct SPrefix {
    char symbol;
    int leftOperand;
    std::string_view binary;
};

constexpr SPrefix kPrefixes[] = {{'-', 0, "-"}, {'+', 0, "+"}, {'~', -1, "^"}, {'!', 0, "="}};

constexpr std::pair<std::string_view, double> kConstants[] = {{"PI", std::numbers::pi}, {"E", std::numbers::e}};

/// What a formula takes where it needs an integer: it drops the fraction of a float, as C does.
std::int64_t ToInteger(CNumber number) {
    return number.IsFloat() ? TruncateToInteger(number.As<double>()) : number.As<std::int64_t>();
}

/// Whether integers that have no integer result have a float one.
bool HasFloatResult(const SOperator& binary, CNumber left, CNumber right) {
    return binary.hasFloatResult != nullptr && binary.hasFloatResult(ToInteger(left), ToInteger(right));
}

bool HasFloatResult(const SFunction& /*function*/, CNumber /*operand*/) {
    return false;
}

}  // namespace

/// Precedence climbing. Each Parse function emits steps that leave one value on the stack.
template <class Value>
class CFormula<Value>::CParser {
public:
    CParser(CFormula& formula, std::string_view text, const SFormulaNames& names)
        : m_formula(formula), m_text(text), m_rest(text), m_names(names) {}

    void ParseAll() {
        ParseExpression(kAnyPrecedence);
        if (!Peek().empty()) {
            Fail("an unexpected character");
        }
    }

private:
    /// Lower than that of any binary operator, and so the only one that admits "?:".
    static constexpr int kAnyPrecedence = 0;

    void ParseExpression(int lowestPrecedence) {
        if (++m_nesting > kMaxNesting) {
            Fail("too many levels of nesting");
        }
        ParseOperand();
        for (const SOperator* next = FindOperator(Peek()); next != nullptr && next->precedence >= lowestPrecedence;
             next = FindOperator(Peek())) {
            m_rest.remove_prefix(next->symbol.size());
            ParseRightSide(*next);
        }
        if (lowestPrecedence == kAnyPrecedence && Accept('?')) {
            EmitChoice([this] { ParseEnclosed(':'); }, [this] { ParseExpression(kAnyPrecedence); });
        }
        --m_nesting;
    }

    void ParseRightSide(const SOperator& binary) {
        // The left operand of "&&" and "||" is gone after the jump, so one with the same effect takes its place.
        const auto combineWith = [&](CNumber left) {
            Emit(left);
            ParseExpression(binary.precedence + 1);
            Emit(&binary);
        };
        if (binary.symbol == "&&") {
            EmitChoice([&] { combineWith(std::int64_t{1}); }, [this] { Emit(CNumber(std::int64_t{0})); });
        } else if (binary.symbol == "||") {
            EmitChoice([this] { Emit(CNumber(std::int64_t{1})); }, [&] { combineWith(std::int64_t{0}); });
        } else {
            const bool groupsFromTheRight = binary.symbol == "**";
            ParseExpression(groupsFromTheRight ? binary.precedence : binary.precedence + 1);
            Emit(&binary);
        }
    }

    void ParseOperand() {
        for (const SPrefix& prefix : kPrefixes) {
            if (Accept(prefix.symbol)) {
                Emit(CNumber(std::int64_t{prefix.leftOperand}));
                ParseExpression(FindOperator("**")->precedence);
                Emit(FindOperator(prefix.binary));
                return;
            }
        }
        if (Accept('(')) {
            ParseEnclosed(')');
            return;
        }
        const std::string_view word = m_rest.substr(0, MeasureWord(m_rest));
        if (const auto expression = m_names.expressions.find(word);
            expression != m_names.expressions.end() && !m_names.variables.contains(word)) {
            m_rest.remove_prefix(word.size());
            ParseNamedExpression(expression->first, expression->second);
            return;
        }
        const Step step = Translate(word);
        m_rest.remove_prefix(word.size());
        if (const auto* const* function = std::get_if<const SFunction*>(&step)) {
            ParseArguments(**function);
            return;
        }
        Emit(step);
    }

    void ParseArguments(const SFunction& function) {
        Expect('(');
        ParseExpression(kAnyPrecedence);
        if (function.withSecondArgument != nullptr && Accept(',')) {
            ParseEnclosed(')');
            Emit(function.withSecondArgument);
            return;
        }
        Expect(')');
        Emit(&function);
    }

    /// Emits the steps of the expression in place, as if its text stood there in brackets.
    void ParseNamedExpression(std::string_view name, std::string_view text) {
        const std::string_view outerText = std::exchange(m_text, text);
        const std::string_view outerRest = std::exchange(m_rest, text);
        const std::string_view outerName = std::exchange(m_expression, name);
        ParseAll();
        m_text = outerText;
        m_rest = outerRest;
        m_expression = outerName;
    }

    void ParseEnclosed(char closer) {
        ParseExpression(kAnyPrecedence);
        Expect(closer);
    }

    Step Translate(std::string_view word) const {
        if (const auto variable = m_names.variables.find(word); variable != m_names.variables.end()) {
            return variable->second;
        }
        if (const auto constant = m_names.constants.find(word); constant != m_names.constants.end()) {
            return constant->second;
        }
        if (!word.empty() && word == m_names.parameter) {
            return SParameter{};
        }
        if (const SFunction* function = FindFunction(word)) {
            return function;
        }
        for (const auto& [name, value] : kConstants) {
            if (name == word) {
                return CNumber(value);
            }
        }
        const std::optional<CNumber> number = ParseNumber(word);
        if (!number) {
            Fail(word.empty() ? "no operand" : "an unknown name or a bad number");
        }
        return *number;
    }

    /// Runs one branch or the other, by the value on the stack.
    template <class IfTrue, class IfFalse>
    void EmitChoice(IfTrue emitIfTrue, IfFalse emitIfFalse) {
        std::vector<Step>& steps = m_formula.m_steps;
        const std::size_t test = Emit(SJump{});
        emitIfTrue();
        const std::size_t exit = Emit(SJump{});
        steps[test] = SJump{steps.size(), true};
        emitIfFalse();
        steps[exit] = SJump{steps.size(), false};
    }

    std::size_t Emit(const Step& step) {
        if (m_formula.m_steps.size() == kMaxSteps) {
            Fail("too many steps");
        }
        m_formula.m_steps.push_back(step);
        return m_formula.m_steps.size() - 1;
    }

    std::string_view Peek() {
        m_rest.remove_prefix(std::min(m_rest.find_first_not_of(kWhiteSpace), m_rest.size()));
        return m_rest;
    }

    bool Accept(char symbol) {
        const bool found = Peek().starts_with(symbol);
        m_rest.remove_prefix(found ? 1 : 0);
        return found;
    }

    void Expect(char symbol) {
        if (!Accept(symbol)) {
            Fail(std::string("no \"") + symbol + '"');
        }
    }

    [[noreturn]] void Fail(std::string_view problem) const {
        const std::size_t position = m_text.size() - m_rest.size() + 1;
        if (!m_expression.empty()) {
            Throw(Error::kExpressionSyntax, m_expression, m_formula.m_nodeName, problem, position);
        }
        Throw(Error::kFormulaSyntax, m_formula.m_nodeName, problem, position);
    }

    CFormula& m_formula;
    std::string_view m_text;
    std::string_view m_rest;
    const SFormulaNames& m_names;
    /// The name of the expression being parsed, or empty for the formula itself.
    std::string_view m_expression;
    int m_nesting = 0;
};

template <class Value>
CFormula<Value>::CFormula(std::string nodeName, std::string_view text, const SFormulaNames& names)
    : m_nodeName(std::move(nodeName)) {
    CParser(*this, text, names).ParseAll();
}

template <class Value>
template <class Operation, class... Operands>
CNumber CFormula<Value>::Apply(const Operation& operation, const Operands&... operands) const {
    const auto inFloats = [&] {
        const double result = operation.onFloats(operands.template As<double>()...);
        if (!std::isfinite(result)) {
            Throw(Error::kNoResult, m_nodeName, operation.symbol);
        }
        return CNumber(result);
    };
    const bool withFloats = std::is_same_v<Value, double> || (operands.IsFloat() || ...);
    if (operation.onIntegers == nullptr || (withFloats && operation.onFloats != nullptr)) {
        return inFloats();
    }
    if (const std::optional<std::int64_t> result = operation.onIntegers(ToInteger(operands)...)) {
        return *result;
    }
    if (HasFloatResult(operation, operands...)) {
        return inFloats();
    }
    Throw(Error::kNoResult, m_nodeName, operation.symbol);
}

template <class Value>
Value CFormula<Value>::Evaluate(CNumber parameter) const {
    CNumber stack[kMaxNesting];
    std::size_t size = 0;
    for (std::size_t next = 0; next < m_steps.size();) {
        const Step& step = m_steps[next++];
        if (const auto* constant = std::get_if<CNumber>(&step)) {
            stack[size++] = *constant;
        } else if (const auto* variable = std::get_if<const CNumberNode*>(&step)) {
            stack[size++] = (*variable)->Read().template As<Value>();
        } else if (std::holds_alternative<SParameter>(step)) {
            stack[size++] = parameter.As<Value>();
        } else if (const auto* binary = std::get_if<const SOperator*>(&step)) {
            const CNumber& right = stack[--size];
            if (right.As<double>() == 0 && ((*binary)->symbol == "/" || (*binary)->symbol == "%")) {
                Throw(Error::kDivisionByZero, m_nodeName);
            }
            stack[size - 1] = Apply(**binary, stack[size - 1], right);
        } else if (const auto* function = std::get_if<const SFunction*>(&step)) {
            stack[size - 1] = Apply(**function, stack[size - 1]);
        } else if (const auto& jump = std::get<SJump>(step); !jump.ifZero || stack[--size].As<double>() == 0) {
            next = jump.target;
        }
    }
    if constexpr (std::is_integral_v<Value>) {
        return ToInteger(stack[0]);
    } else {
        return stack[0].As<double>();
    }
}

template class CFormula<std::int64_t>;
template class CFormula<double>;

}  // namespace GenApi
