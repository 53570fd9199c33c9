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

/// Operator precedence, with what is open kept on a stack of the parser's own: operators that wait for their right
/// side, brackets, arguments, branches and the texts of expressions. Each operand emits steps that leave one value on
/// the stack of the evaluation.
template <class Value>
class CFormula<Value>::CParser {
public:
    CParser(CFormula& formula, const SFormulaText& text, const SFormulaNames& names)
        : m_formula(formula), m_text(text.text), m_rest(text.text), m_place(text.place), m_names(names) {}

    void ParseAll() {
        do {
            ParseOperand();
        } while (ParseOperator());
    }

private:
    /// Lower than that of any binary operator, and so that of the second branch of "?:".
    static constexpr int kAnyPrecedence = 0;

    /// An operator whose step follows its right side. If it ends a branch, the jump over that branch lands after it.
    struct SOpenOperator {
        int precedence;
        /// Null at the end of the second branch of "?:".
        const SOperator* binary;
        std::optional<std::size_t> exit;
    };
    struct SBracket {};
    struct SArguments {
        const SFunction* function;
    };
    struct SSecondArgument {
        const SOperator* operation;
    };
    /// The first branch of "?:", which the jump `test` passes over.
    struct SChoice {
        std::size_t test;
    };
    /// Where the text around a named expression goes on.
    struct SExpression {
        std::string_view text;
        std::string_view rest;
        SPlace place;
        std::string_view name;
    };
    using Open = std::variant<SOpenOperator, SBracket, SArguments, SSecondArgument, SChoice, SExpression>;

    /// Takes what opens before an operand, then the operand.
    void ParseOperand() {
        for (;;) {
            if (const SPrefix* prefix = AcceptPrefix()) {
                // It binds as tightly as "**" binds its left side, so -2 ** 2 is -4.
                Emit(CNumber(std::int64_t{prefix->leftOperand}));
                Hold(SOpenOperator{FindOperator("**")->precedence, FindOperator(prefix->binary), std::nullopt});
                continue;
            }
            if (Accept('(')) {
                Hold(SBracket{});
                continue;
            }
            const std::string_view word = m_rest.substr(0, MeasureWord(m_rest));
            if (const auto expression = m_names.expressions.find(word);
                expression != m_names.expressions.end() && !m_names.variables.contains(word)) {
                m_rest.remove_prefix(word.size());
                EnterExpression(expression->first, expression->second);
                continue;
            }
            const Step step = Translate(word);
            m_rest.remove_prefix(word.size());
            if (const auto* const* function = std::get_if<const SFunction*>(&step)) {
                Expect('(');
                Hold(SArguments{*function});
                continue;
            }
            Emit(step);
            return;
        }
    }

    /// Takes what follows an operand: a binary operator, or else the closers of what is open, up to one that another
    /// operand follows. False at the end of the formula.
    bool ParseOperator() {
        for (;;) {
            if (const SOperator* binary = FindOperator(Peek())) {
                m_rest.remove_prefix(binary->symbol.size());
                OpenRightSide(*binary);
                return true;
            }
            if (Accept('?')) {
                Complete(kAnyPrecedence + 1);
                Hold(SChoice{Emit(SJump{0, SJump::IfZero})});
                return true;
            }
            Complete(kAnyPrecedence);
            if (m_open.empty()) {
                if (!Peek().empty()) {
                    Fail("an unexpected character");
                }
                return false;
            }
            if (CloseInnermost()) {
                return true;
            }
        }
    }

    void OpenRightSide(const SOperator& binary) {
        const bool groupsFromTheRight = binary.symbol == "**";
        Complete(groupsFromTheRight ? binary.precedence + 1 : binary.precedence);
        std::optional<std::size_t> exit;
        if (binary.symbol == "&&" || binary.symbol == "||") {
            // A left side of 0 decides "&&", and any other "||". Else 1 && right or 0 || right gives the result.
            const bool isAnd = binary.symbol == "&&";
            const std::size_t toRightSide = Emit(SJump{0, isAnd ? SJump::IfNotZero : SJump::IfZero});
            Emit(CNumber(std::int64_t{isAnd ? 0 : 1}));
            exit = Emit(SJump{0, SJump::Always});
            BeginSecondBranch(toRightSide);
            Emit(CNumber(std::int64_t{isAnd ? 1 : 0}));
        }
        Hold(SOpenOperator{binary.precedence, &binary, exit});
    }

    /// Emits the operators whose right sides are complete, innermost first, as long as they bind at least this tightly.
    void Complete(int precedence) {
        while (!m_open.empty()) {
            const auto* open = std::get_if<SOpenOperator>(&m_open.back());
            if (open == nullptr || open->precedence < precedence) {
                return;
            }
            if (open->binary != nullptr) {
                Emit(open->binary);
            }
            if (open->exit) {
                Land(*open->exit);
            }
            m_open.pop_back();
        }
    }

    /// Takes the closer of the innermost bracket, argument, first branch or expression. True if an operand follows.
    bool CloseInnermost() {
        const Open innermost = m_open.back();
        m_open.pop_back();
        if (const auto* call = std::get_if<SArguments>(&innermost)) {
            if (call->function->withSecondArgument != nullptr && Accept(',')) {
                Hold(SSecondArgument{call->function->withSecondArgument});
                return true;
            }
            Expect(')');
            Emit(call->function);
        } else if (const auto* second = std::get_if<SSecondArgument>(&innermost)) {
            Expect(')');
            Emit(second->operation);
        } else if (const auto* choice = std::get_if<SChoice>(&innermost)) {
            Expect(':');
            const std::size_t exit = Emit(SJump{0, SJump::Always});
            BeginSecondBranch(choice->test);
            Hold(SOpenOperator{kAnyPrecedence, nullptr, exit});
            return true;
        } else if (const auto* expression = std::get_if<SExpression>(&innermost)) {
            if (!Peek().empty()) {
                Fail("an unexpected character");
            }
            m_text = expression->text;
            m_rest = expression->rest;
            m_place = expression->place;
            m_expression = expression->name;
        } else {
            Expect(')');
        }
        return false;
    }

    /// Goes on in the text of the expression, as if it stood here in brackets.
    void EnterExpression(std::string_view name, const SFormulaText& text) {
        Hold(SExpression{m_text, m_rest, m_place, m_expression});
        m_text = text.text;
        m_rest = text.text;
        m_place = text.place;
        m_expression = name;
    }

    void Hold(const Open& open) {
        if (m_open.size() == kMaxNesting) {
            Fail("too many levels of nesting");
        }
        m_open.push_back(open);
    }

    const SPrefix* AcceptPrefix() {
        for (const SPrefix& prefix : kPrefixes) {
            if (Accept(prefix.symbol)) {
                return &prefix;
            }
        }
        return nullptr;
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

    std::size_t Emit(const Step& step) {
        if (m_formula.m_steps.size() == kMaxSteps) {
            Fail("too many steps");
        }
        m_formula.m_steps.push_back(step);
        m_depth += Growth(step);
        m_formula.m_stackSize = std::max<std::size_t>(m_formula.m_stackSize, m_depth);
        return m_formula.m_steps.size() - 1;
    }

    /// How many values the step adds to the stack.
    static std::ptrdiff_t Growth(const Step& step) {
        if (const auto* jump = std::get_if<SJump>(&step)) {
            return jump->condition == SJump::Always ? 0 : -1;
        }
        return std::holds_alternative<const SOperator*>(step)   ? -1
               : std::holds_alternative<const SFunction*>(step) ? 0
                                                                : 1;
    }

    /// Lets the jump that passes over the first branch land here, where the second begins, with the stack as it was
    /// before the first.
    void BeginSecondBranch(std::size_t test) {
        Land(test);
        --m_depth;
    }

    void Land(std::size_t jump) { std::get<SJump>(m_formula.m_steps[jump]).target = m_formula.m_steps.size(); }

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
            Throw(Error::kExpressionSyntax, m_expression, m_formula.m_nodeName, m_place.GetLine(), problem, position);
        }
        Throw(Error::kFormulaSyntax, m_formula.m_nodeName, m_place.GetLine(), problem, position);
    }

    CFormula& m_formula;
    std::string_view m_text;
    std::string_view m_rest;
    SPlace m_place;
    const SFormulaNames& m_names;
    /// The name of the expression being parsed, or empty for the formula itself.
    std::string_view m_expression;
    std::vector<Open> m_open;
    /// How many values the steps so far leave on the stack.
    std::ptrdiff_t m_depth = 0;
};

template <class Value>
CFormula<Value>::CFormula(std::string nodeName, const SFormulaText& formula, const SFormulaNames& names)
    : m_nodeName(std::move(nodeName)) {
    CParser(*this, formula, names).ParseAll();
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
    // Most formulas hold a few values at once; a deep one takes its stack from the heap.
    constexpr std::size_t kAtHand = 32;
    CNumber atHand[kAtHand];
    std::vector<CNumber> deep(m_stackSize > kAtHand ? m_stackSize : 0);
    CNumber* const stack = deep.empty() ? atHand : deep.data();
    std::size_t size = 0;
    const Step* const steps = m_steps.data();
    for (std::size_t next = 0; next < m_steps.size();) {
        const Step& step = steps[next++];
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
        } else if (const auto& jump = std::get<SJump>(step);
                   jump.condition == SJump::Always ||
                   (stack[--size].As<double>() == 0) == (jump.condition == SJump::IfZero)) {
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
