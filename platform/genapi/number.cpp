#include "number.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace GenApi {
namespace {

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    return first == std::string_view::npos ? "" : text.substr(first, text.find_last_not_of(kWhiteSpace) + 1 - first);
}

template <class Value, class... Base>
std::optional<Value> ParseWhole(std::string_view text, Base... base) {
    Value value{};
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, value, base...);
    return result.ec == std::errc() && result.ptr == end ? std::optional(value) : std::nullopt;
}

/// What `convert` makes of a value in the range of std::int64_t, and else the end of the range.
template <class Convert>
std::int64_t Saturate(double value, Convert convert) {
    if (std::abs(value) < 0x1p63) {
        return convert(value);
    }
    return value < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

}  // namespace

std::int64_t RoundToInteger(double value) {
    return Saturate(value, [](double inRange) { return std::llround(inRange); });
}

std::int64_t TruncateToInteger(double value) {
    return Saturate(value, [](double inRange) { return static_cast<std::int64_t>(inRange); });
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    text = Trim(text);
    if (text.starts_with("0x") || text.starts_with("0X")) {
        return ParseWhole<std::uint64_t>(text.substr(2), 16);
    }
    return ParseWhole<std::int64_t>(text);
}

std::optional<double> ParseFloat(std::string_view text) {
    if (const std::optional<double> value = ParseWhole<double>(Trim(text))) {
        return value;
    }
    return ParseInteger(text);
}

std::optional<bool> ParseBoolean(std::string_view text) {
    text = Trim(text);
    if (text == "1" || text == "true") {
        return true;
    }
    return text == "0" || text == "false" ? std::optional(false) : std::nullopt;
}

std::optional<CNumber> ParseNumber(std::string_view text) {
    if (const std::optional<std::int64_t> integer = ParseInteger(text)) {
        return CNumber(*integer);
    }
    const std::optional<double> real = ParseFloat(text);
    return real && std::isfinite(*real) ? std::optional(CNumber(*real)) : std::nullopt;
}

std::string Format(double value) {
    char digits[32];
    return {digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr};
}

std::string Format(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace GenApi
