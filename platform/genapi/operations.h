// The operators and functions that a formula may use.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace GenApi {

struct SOperator {
    std::string_view symbol;
    /// Higher binds more tightly.
    int precedence;
    /// Nothing if the result overflows or is undefined. A divisor must not be zero.
    std::optional<std::int64_t> (*onIntegers)(std::int64_t, std::int64_t);
    /// Null if the operator works on the bits of integers only.
    double (*onFloats)(double, double);
    /// Whether integers that have no integer result have a float one, as those of a power with a negative exponent.
    /// Null if none do.
    bool (*hasFloatResult)(std::int64_t, std::int64_t) = nullptr;
};

struct SFunction {
    std::string_view symbol;
    /// Null if the function is one of floats only, whose result is a float.
    std::optional<std::int64_t> (*onIntegers)(std::int64_t);
    double (*onFloats)(double);
    /// What the function does with a second argument, or null if it takes none.
    const SOperator* withSecondArgument = nullptr;
};

/// The longest binary operator with which the text begins, or null.
const SOperator* FindOperator(std::string_view text);
const SFunction* FindFunction(std::string_view name);

}  // namespace GenApi
