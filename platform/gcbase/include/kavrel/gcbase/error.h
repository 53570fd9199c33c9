// How the SDK's libraries name and throw their errors. Not installed.
#pragma once

#include <kavrel/gcbase/exception.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <variant>

namespace GenICam {

/// An argument of a message. It knows its own type, so "%d" prints any integer and "%s", "%hs" and "%S" any text.
struct SMessageArgument {
    template <class Integer, std::enable_if_t<std::is_integral_v<Integer>, int> = 0>
    SMessageArgument(Integer integer) {
        if constexpr (std::is_unsigned_v<Integer>) {
            value = std::uint64_t{integer};
        } else if constexpr (sizeof(Integer) <= sizeof(std::int32_t)) {
            value = std::int32_t{integer};
        } else {
            value = std::int64_t{integer};
        }
    }
    template <class Enum, std::enable_if_t<std::is_enum_v<Enum>, int> = 0>
    SMessageArgument(Enum enumerator) : SMessageArgument(static_cast<std::underlying_type_t<Enum>>(enumerator)) {}
    template <class Text, std::enable_if_t<std::is_class_v<Text>, int> = 0>
    SMessageArgument(const Text& text) : value(std::string_view(text)) {}
    SMessageArgument(const char* text) : value(std::string_view(text != nullptr ? text : "")) {}
    SMessageArgument(const void* pointer) : value(pointer) {}
    SMessageArgument(double number) : value(number) {}

    std::variant<std::int32_t, std::int64_t, std::uint64_t, double, const void*, std::string_view> value;
};

using Message = std::array<char, GenericException::kMaxDescriptionLength + 1>;

/// Fills a printf-style format without allocating. It knows no field widths, and "#" as its only flag.
KAVREL_API Message FormatMessage(const char* format, std::initializer_list<SMessageArgument> arguments);

/// The fixed identity of an error: its exception type, source name, line and text.
template <class Exception>
struct SError {
    const char* source;
    unsigned line;
    const char* text;
};

using RuntimeError = SError<RuntimeException>;
using InvalidArgumentError = SError<InvalidArgumentException>;
using OutOfRangeError = SError<OutOfRangeException>;
using LogicalError = SError<LogicalErrorException>;
using AccessError = SError<AccessException>;
using BadAllocError = SError<BadAllocException>;

template <class Exception, class... Arguments>
[[noreturn, gnu::cold, gnu::noinline]] void Throw(const SError<Exception>& error, const Arguments&... arguments) {
    throw Exception(FormatMessage(error.text, {arguments...}).data(), error.source, error.line);
}

}  // namespace GenICam
