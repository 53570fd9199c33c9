#include "operations.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace GenApi {
namespace {

using Integer = std::int64_t;
using Result = std::optional<Integer>;

Result Add(Integer a, Integer b) {
    return __builtin_add_overflow(a, b, &a) ? Result() : a;
}

Result Subtract(Integer a, Integer b) {
    return __builtin_sub_overflow(a, b, &a) ? Result() : a;
}

Result Multiply(Integer a, Integer b) {
    return __builtin_mul_overflow(a, b, &a) ? Result() : a;
}

Result Negate(Integer a) {
    return Subtract(0, a);
}

Result Divide(Integer a, Integer b) {
    return b == -1 ? Negate(a) : a / b;
}

Result Remainder(Integer a, Integer b) {
    return b == -1 ? 0 : a % b;
}

Result Power(Integer base, Integer exponent) {
    if (exponent <= 0) {
        return exponent == 0 ? 1 : Result();
    }
    const Result root = Power(base, exponent / 2);
    const Result square = root ? Multiply(*root, *root) : root;
    return square && exponent % 2 != 0 ? Multiply(*square, base) : square;
}

Result ShiftLeft(Integer a, Integer bits) {
    return bits >= 0 && bits < 64 ? a << bits : Result();
}

Result ShiftRight(Integer a, Integer bits) {
    return bits >= 0 && bits < 64 ? a >> bits : Result();
}

Result Keep(Integer a) {
    return a;
}

template <class Operation>
Result OnIntegers(Integer a, Integer b) {
    return Operation()(a, b);
}

template <class Operation>
double OnFloats(double a, double b) {
    return Operation()(a, b);
}

template <class Operation>
constexpr SOperator Comparison(std::string_view symbol, int precedence) {
    return {symbol, precedence, OnIntegers<Operation>, OnFloats<Operation>};
}

// Longer symbols come first.
constexpr SOperator kOperators[] = {
    {"**", 11, Power, [](double a, double b) { return std::pow(a, b); }, [](Integer, Integer b) { return b < 0; }},
    {"<<", 8, ShiftLeft, nullptr},
    {">>", 8, ShiftRight, nullptr},
    Comparison<std::less_equal<>>("<=", 7),
    Comparison<std::greater_equal<>>(">=", 7),
    Comparison<std::not_equal_to<>>("<>", 6),
    Comparison<std::logical_and<>>("&&", 2),
    Comparison<std::logical_or<>>("||", 1),
    {"*", 10, Multiply, OnFloats<std::multiplies<>>},
    {"/", 10, Divide, OnFloats<std::divides<>>},
    {"%", 10, Remainder, [](double a, double b) { return std::fmod(a, b); }},
    {"+", 9, Add, OnFloats<std::plus<>>},
    {"-", 9, Subtract, OnFloats<std::minus<>>},
    Comparison<std::less<>>("<", 7),
    Comparison<std::greater<>>(">", 7),
    Comparison<std::equal_to<>>("=", 6),
    {"&", 5, OnIntegers<std::bit_and<>>, nullptr},
    {"^", 4, OnIntegers<std::bit_xor<>>, nullptr},
    {"|", 3, OnIntegers<std::bit_or<>>, nullptr},
};

/// Rounds to a number of decimal places.
double RoundToDigits(double a, double digits) {
    const double scale = std::pow(10.0, std::trunc(digits));
    return std::round(a * scale) / scale;
}

/// An integer has all the decimal places; rounding it to tens or more is left to floats.
Result KeepDigits(Integer a, Integer digits) {
    return digits >= 0 ? Result(a) : Result();
}

constexpr SOperator kRoundToDigits = {"ROUND", 0, KeepDigits, RoundToDigits,
                                      [](Integer, Integer digits) { return digits < 0; }};

constexpr SFunction kFunctions[] = {
    {"NEG", Negate, [](double a) { return -a; }},
    {"ABS", [](Integer a) { return a < 0 ? Negate(a) : a; }, [](double a) { return std::abs(a); }},
    {"SGN", [](Integer a) -> Result { return (a > 0) - (a < 0); },
     [](double a) { return a == 0 ? 0 : std::copysign(1.0, a); }},
    {"TRUNC", Keep, [](double a) { return std::trunc(a); }},
    {"FLOOR", Keep, [](double a) { return std::floor(a); }},
    {"CEIL", Keep, [](double a) { return std::ceil(a); }},
    {"ROUND", Keep, [](double a) { return std::round(a); }, &kRoundToDigits},
    {"SQRT", nullptr, [](double a) { return std::sqrt(a); }},
    {"EXP", nullptr, [](double a) { return std::exp(a); }},
    {"LN", nullptr, [](double a) { return std::log(a); }},
    {"LG", nullptr, [](double a) { return std::log10(a); }},
    {"SIN", nullptr, [](double a) { return std::sin(a); }},
    {"COS", nullptr, [](double a) { return std::cos(a); }},
    {"TAN", nullptr, [](double a) { return std::tan(a); }},
    {"ASIN", nullptr, [](double a) { return std::asin(a); }},
    {"ACOS", nullptr, [](double a) { return std::acos(a); }},
    {"ATAN", nullptr, [](double a) { return std::atan(a); }},
};

template <class Row, std::size_t Size, class Matches>
const Row* FindRow(const Row (&table)[Size], Matches matches) {
    const Row* row = std::find_if(table, table + Size, matches);
    return row != table + Size ? row : nullptr;
}

}  // namespace

const SOperator* FindOperator(std::string_view text) {
    return FindRow(kOperators, [&](const SOperator& row) { return text.starts_with(row.symbol); });
}

const SFunction* FindFunction(std::string_view name) {
    return FindRow(kFunctions, [&](const SFunction& row) { return row.symbol == name; });
}

}  // namespace GenApi
