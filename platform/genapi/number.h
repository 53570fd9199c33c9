// Numbers as they pass between nodes, and their text. Nothing here depends on the locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "errors.h"

namespace GenApi {

/// The nearest integer, or the end of the range. The value must be finite.
std::int64_t RoundToInteger(double value);
/// The integer part, or the end of the range. The value must be finite.
std::int64_t TruncateToInteger(double value);

/// An integer or a finite floating-point number, which can be read as either.
class CNumber {
public:
    CNumber(std::int64_t value = 0) : m_integer(value), m_isFloat(false) {}
    CNumber(double value) : m_float(value), m_isFloat(true) {}

    bool IsFloat() const { return m_isFloat; }

    template <class Value>
    Value As() const {
        if constexpr (std::is_same_v<Value, double>) {
            return m_isFloat ? m_float : static_cast<double>(m_integer);
        } else {
            return m_isFloat ? RoundToInteger(m_float) : m_integer;
        }
    }

private:
    union {
        std::int64_t m_integer;
        double m_float;
    };
    bool m_isFloat;
};

// These give nothing unless the whole text, but for white space around it, is a value.

/// Decimal, or 64 bits in hexadecimal behind "0x".
std::optional<std::int64_t> ParseInteger(std::string_view text);
std::optional<double> ParseFloat(std::string_view text);
/// 1, 0, true or false.
std::optional<bool> ParseBoolean(std::string_view text);
/// An integer if the text is one, or else a finite float.
std::optional<CNumber> ParseNumber(std::string_view text);

template <class Value>
std::optional<Value> Parse(std::string_view text) {
    if constexpr (std::is_same_v<Value, bool>) {
        return ParseBoolean(text);
    } else if constexpr (std::is_same_v<Value, double>) {
        return ParseFloat(text);
    } else {
        return ParseInteger(text);
    }
}

/// For a text that is to be written to a node.
template <class Value>
Value ParseValue(std::string_view nodeName, std::string_view text) {
    if (const std::optional<Value> value = Parse<Value>(text)) {
        return *value;
    }
    Throw(Error::kBadText, nodeName, text);
}

/// The shortest text that parses to exactly this value.
std::string Format(double value);
std::string Format(std::int64_t value);

constexpr std::string_view kWhiteSpace = " \t\r\n";

}  // namespace GenApi
