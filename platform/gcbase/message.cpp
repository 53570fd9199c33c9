/*
 * Formats error messages into a fixed array, so that an error can be reported without allocating.
 * FormatMessage walks the format once per argument, and the writer prints by the argument's own
 * type, using the conversion only to choose hexadecimal.
 */
#include <kavrel/gcbase/error.h>

#include <algorithm>
#include <charconv>

namespace GenICam {
namespace {

/// Appends to a message and drops what does not fit.
class CMessageWriter {
public:
    void Append(std::string_view text) {
        // Copies at most the space left below 255 characters. The array starts zeroed and its last
        // character is not written, so the message stays terminated.
        m_length += text.copy(m_message.data() + m_length, GenericException::kMaxDescriptionLength - m_length);
    }

    /// `conversion` is what follows the "%", such as "d" or "#x".
    void AppendArgument(const SMessageArgument& argument, std::string_view conversion) {
        std::visit([this, conversion](auto value) { this->AppendValue(value, conversion); }, argument.value);
    }

    const Message& GetMessage() const { return m_message; }

private:
    void AppendValue(std::string_view text, std::string_view) { Append(text); }
    void AppendValue(double number, std::string_view) { AppendNumber(number); }
    void AppendValue(const void* pointer, std::string_view) {
        // A null pointer prints as "0", since the prefix is left out for zero.
        AppendValue(reinterpret_cast<std::uintptr_t>(pointer), "#x");
    }

    template <class Integer>
    void AppendValue(Integer integer, std::string_view conversion) {
        if (!conversion.ends_with('x')) {
            AppendNumber(integer);
            return;
        }
        if (conversion.starts_with('#') && integer != 0) {
            Append("0x");
        }
        // Unsigned, so that a 32-bit -1 prints as ffffffff instead of with a minus sign.
        AppendNumber(static_cast<std::make_unsigned_t<Integer>>(integer), 16);
    }

    template <class... Arguments>
    void AppendNumber(Arguments... arguments) {
        // Enough for the longest cases: 20 characters for a 64-bit integer and 24 for a double in
        // its shortest form.
        char digits[32];
        Append({digits, std::to_chars(std::begin(digits), std::end(digits), arguments...).ptr});
    }

    Message m_message{};
    std::size_t m_length = 0;
};

}  // namespace

Message FormatMessage(const char* format, std::initializer_list<SMessageArgument> arguments) {
    CMessageWriter writer;
    std::string_view rest = format;
    for (const SMessageArgument& argument : arguments) {
        const std::size_t percent = rest.find('%');
        // The first of these letters ends the conversion, so length modifiers are passed over:
        // "%hs" ends at the "s". Without a "%" left, nothing is found and surplus arguments are
        // dropped.
        const std::size_t letter = rest.find_first_of("dgipsSux", percent);
        if (letter == std::string_view::npos) {
            break;
        }
        writer.Append(rest.substr(0, percent));
        writer.AppendArgument(argument, rest.substr(percent + 1, letter - percent));
        rest.remove_prefix(letter + 1);
    }
    // With too few arguments, the remaining conversions appear as they were written.
    writer.Append(rest);
    return writer.GetMessage();
}

}  // namespace GenICam
