#include <pthread.h>

#include <cmath>
#include <functional>

#include "support/errors.h"
#include "support/nodemaps.h"

namespace Kavrel::Test {
namespace {

using namespace GenApi;
using testing::HasSubstr;

/// The formula may use X = 7, ZERO = 0, HALF = 2.5, HUGE = 1e300 and the constant TENTH = 0.1.
std::string Evaluate(const std::string& kind, const std::string& formula) {
    const CTestMap map(Node("Integer", "X", Tag("Value", "7")) + Node("Integer", "Zero", Tag("Value", "0")) +
                       Node("Float", "Half", Tag("Value", "2.5")) + Node("Float", "Huge", Tag("Value", "1e300")) +
                       Node(kind, "Result",
                            Node("pVariable", "X", "X") + Node("pVariable", "ZERO", "Zero") +
                                Node("pVariable", "HALF", "Half") + Node("pVariable", "HUGE", "Huge") +
                                Node("Constant", "TENTH", "0.1") + Tag("Formula", "<![CDATA[" + formula + "]]>")));
    return map.Read("Result");
}

std::string Repeat(const std::string& text, int count) {
    std::string result;
    while (count-- > 0) {
        result += text;
    }
    return result;
}

TEST(Formula, ComputesInIntegers) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"1 + 2 * 3", 7},
        {"(1+2)*3", 9},
        {"10 - 3 - 2", 5},
        {"-X / 2", -3},
        {"X % 4 * 2", 6},
        {"2 ** 3 ** 2", 512},
        {"-2 ** 2", -4},
        {"- -X", 7},
        {"1 << 2 + 1", 8},
        {"-16 >> 2", -4},
        {"1 | 6 ^ 3 & 2", 5},
        {"~X", -8},
        {"!X + !ZERO", 1},
        {"1 < 2 = 1", 1},
        {"(X <= 7) + (X >= 8) + (X <> 7) + (X > 6)", 2},
        {"X && 2", 1},
        {"1 || 0 && 0", 1},
        {"ZERO || X", 1},
        {"X && ZERO", 0},
        {"0 ? 1 : 0 ? 2 : 3", 3},
        {"1 ? 0 ? 4 : 5 : 6", 5},
        {"1 + (X = 7 ? 10 : 20) * 2", 21},
        {"0x1E-1", 29},
        {"0xFFFFFFFFFFFFFFFF", -1},
        {"ABS(-9007199254740993)", 9007199254740993},
        {"SGN(-X) + NEG(X) + SQRT(16)", -4},
        {"ROUND(X, 2) / 2 * 2 + ROUND(1234, -2)", 1206},
        {"HALF", 3},
        {"HUGE", INT64_MAX},
        {"(1 << 63) % -1", 0},
        {"1 ** HUGE", 1},
        {"ZERO ? X / ZERO : 5", 5},
        {"ZERO && X / ZERO", 0},
        {"X || X / ZERO", 1},
    };
    for (const auto& [formula, result] : cases) {
        EXPECT_EQ(Evaluate("IntSwissKnife", formula), std::to_string(result)) << formula;
    }
}

TEST(Formula, AnIntegerFormulaDropsTheFractionOfAFloatThatItNeedsAsAnInteger) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"0.1 * 100", 10},
        {"TENTH * 100", 10},
        {"0.15 * 10", 1},
        {"-0.15 * 10", -1},
        {"2.5 * 1", 2},
        {"0.7 * 3", 2},
        {"1e2 + X", 107},
        {"X / 2 * 2.0", 6},
        {"X * 0.5 | 0", 3},
        {"0.5 ? X : 0", 7},
        {"0.5 * X > 3", 1},
        {"-1e30 * X", INT64_MIN},
        {"99999999999999999999", INT64_MAX},
        // A function that only floats have gives a float, and so does a power of a negative exponent.
        {"SQRT(3)", 1},
        {"SQRT(2) * 100", 141},
        {"LN(8) / LN(2)", 3},
        {"EXP(1) * 10", 27},
        {"SIN(1) * 100", 84},
        {"2 ** -1", 0},
        {"2 ** -2 * X", 1},
        {"(0 - 1) ** -3", -1},
    };
    for (const auto& [formula, result] : cases) {
        EXPECT_EQ(Evaluate("IntSwissKnife", formula), std::to_string(result)) << formula;
    }
}

TEST(Formula, ComputesInFloats) {
    const std::pair<const char*, double> cases[] = {
        {"X / 2", 3.5},
        {"1.5e-3 * 2E+3 - .5", 2.5},
        {"2 ** -1", 0.5},
        {"HALF % 1", 0.5},
        {"0.25 && HALF", 1},
        {"X & 3", 3},
        {"0x10 + HALF", 18.5},
        {"E-1", M_E - 1},
        {"LN(E) + LG(1000) + EXP(0)", 5},
        {"SIN(PI / 6) + COS(PI) + TAN(PI / 4)", 0.5},
        {"ASIN(1) + ACOS(1) + ATAN(1)", 0.75 * M_PI},
        {"TRUNC(-HALF) + 10 * FLOOR(-HALF) + 100 * CEIL(HALF) + 1000 * ROUND(HALF)", 3268},
        // Where an integer is needed, the fraction goes, as in C.
        {"(195.3125 + 0.5) & 0xFFFF", 195},
        {"~HALF", -3},
        {"-HALF | 0", -2},
        {"HALF << 1", 4},
        {"7.9 >> 1", 3},
    };
    for (const auto& [formula, result] : cases) {
        EXPECT_NEAR(std::stod(Evaluate("SwissKnife", formula)), result, 1e-12) << formula;
    }
}

TEST(Formula, AResultThatDoesNotExistNamesItsNode) {
    for (const char* kind : {"IntSwissKnife", "SwissKnife"}) {
        for (const char* formula : {"X / ZERO", "X % ZERO"}) {
            EXPECT_THAT([&] { Evaluate(kind, formula); },
                        Raises<RuntimeException>("formula", 20, "The formula of \"Result\" divides by zero."));
        }
        for (const char* formula : {"HUGE * HUGE", "X ** 1000", "1 << 64", "1 >> -1", "SQRT(-1)", "LN(0)", "0 ** -1"}) {
            EXPECT_THAT([&] { Evaluate(kind, formula); },
                        Raises<OutOfRangeException>("formula", 30, HasSubstr("Result")))
                << formula;
        }
    }
    for (const char* formula : {"HUGE + 1", "-HUGE - 2", "-(1 << 63)", "ABS(1 << 63)", "(1 << 63) / -1"}) {
        EXPECT_THROW(Evaluate("IntSwissKnife", formula), OutOfRangeException) << formula;
    }
}

TEST(Formula, ASyntaxErrorNamesItsPosition) {
    const std::pair<const char*, int> cases[] = {{"", 1},      {"1 +", 4},   {"(1", 3},    {"1)", 2},     {"1 2", 3},
                                                 {"X + Y", 5}, {"X ? 1", 6}, {"ABS 1", 5}, {"X == 1", 4}, {"1.2.3", 1}};
    for (const auto& row : cases) {
        const auto names = AllOf(HasSubstr("Result"), HasSubstr("position " + std::to_string(row.second) + '.'));
        EXPECT_THAT([&] { Evaluate("IntSwissKnife", row.first); }, Raises<RuntimeException>("formula", 10, names))
            << row.first;
    }
    EXPECT_THROW(Evaluate("SwissKnife", "nan"), RuntimeException);
}

TEST(Formula, NamesConstantsAndExpressions) {
    const CTestMap map(Node("Integer", "X", Tag("Value", "7")) +
                       Node("SwissKnife", "Result",
                            Node("pVariable", "X", "X") + Node("Constant", "K", "0x10") + Node("Constant", "H", "0.5") +
                                Node("Expression", "TWICE", "2 * X") + Node("Expression", "MORE", "TWICE + K") +
                                Tag("Formula", "(MORE + H) * ROUND(2.567, 2)")));
    EXPECT_DOUBLE_EQ(map.Get<IFloat>("Result").GetValue(), 30.5 * 2.57);
    EXPECT_EQ(Evaluate("IntSwissKnife", "ROUND(HALF, 0) + ROUND(X)"), "10");

    std::string growing = Node("Expression", "E0", "1");
    for (int i = 1; i <= 24; ++i) {
        growing +=
            Node("Expression", "E" + std::to_string(i), "E" + std::to_string(i - 1) + "+E" + std::to_string(i - 1));
    }
    const std::pair<std::string, testing::Matcher<std::string>> faults[] = {
        {Node("Expression", "E", "1 +") + Tag("Formula", "2 * E"),
         "The expression \"E\" of \"F\" in line 1 has no operand at position 4."},
        {Node("Expression", "E", "E + 1") + Tag("Formula", "E"), HasSubstr("nesting")},
        {growing + Tag("Formula", "E24"), HasSubstr("too many steps")},
    };
    for (const auto& [properties, message] : faults) {
        EXPECT_THAT([&properties = properties] { CTestMap{Node("IntSwissKnife", "F", properties)}; },
                    Raises<RuntimeException>("formula", 40, message));
    }
    EXPECT_THAT([&] { CTestMap{Node("IntSwissKnife", "F", Node("Constant", "K", "x") + Tag("Formula", "K"))}; },
                Raises<RuntimeException>("nodemapfactory", 110));
}

/// Runs `work` on a thread of a small stack, which deep recursion would overflow.
void RunOnSmallStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, std::size_t{256} << 10);
    pthread_t thread;
    const auto run = [](void* argument) -> void* {
        try {
            (*static_cast<const std::function<void()>*>(argument))();
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST(Formula, MayBeLongButNotEndlesslyDeep) {
    EXPECT_EQ(Evaluate("IntSwissKnife", Repeat("1+", 50000) + "1"), "50001");
    RunOnSmallStack([] {
        const std::pair<const char*, const char*> levels[] = {{"(", ")"},   {"-", ""},     {"1**", ""},
                                                              {"0?0:", ""}, {"ABS(", ")"}, {"ROUND(1, ", ")"}};
        for (const auto& [opener, closer] : levels) {
            EXPECT_EQ(Evaluate("IntSwissKnife", Repeat(opener, 10000) + "1" + Repeat(closer, 10000)), "1") << opener;
            const std::string tooDeep = Repeat(opener, 10001) + "1" + Repeat(closer, 10001);
            EXPECT_THAT([&tooDeep] { Evaluate("IntSwissKnife", tooDeep); },
                        Raises<RuntimeException>("formula", 10, HasSubstr("nesting")))
                << opener;
        }
    });
}

TEST(Formula, TakesVeryManyVariables) {
    // Each name is looked up among those before it, which must not take the time of a search through them all.
    std::string variables;
    for (int i = 0; i < 200000; ++i) {
        variables += Node("pVariable", 'V' + std::to_string(i), "One");
    }
    const CTestMap map(Node("Integer", "One", Tag("Value", "1")) +
                       Node("IntSwissKnife", "Sum", variables + Tag("Formula", "V0 + V123456 + V199999")));
    EXPECT_EQ(map.Read("Sum"), "3");
}

TEST(Formula, RefusesANameThatStandsForTwoThings) {
    const std::string one = Node("Integer", "One", Tag("Value", "1"));
    const std::pair<std::string, std::string> cases[] = {
        {Node("IntSwissKnife", "F",
              Node("pVariable", "A", "One") + Node("pVariable", "A", "One") + Tag("Formula", "A")),
         "<pVariable> in line 1: \"A\""},
        {Node("IntSwissKnife", "F", Node("pVariable", "A", "One") + Node("Constant", "A", "2") + Tag("Formula", "A")),
         "<Constant> in line 1: \"A\""},
        {Node("IntConverter", "F",
              Tag("pValue", "One") + Node("Expression", "FROM", "1") + Tag("FormulaTo", "FROM") +
                  Tag("FormulaFrom", "TO")),
         "<Expression> in line 1: \"FROM\""},
    };
    for (const auto& [nodes, message] : cases) {
        const std::string description = one + nodes;
        EXPECT_THAT([&description] { CTestMap{description}; },
                    Raises<RuntimeException>("nodemapfactory", 110, HasSubstr(message)));
    }
}

}  // namespace
}  // namespace Kavrel::Test
