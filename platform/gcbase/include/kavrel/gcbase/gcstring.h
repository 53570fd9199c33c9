/*
 * Wraps a std::string that C strings and std::string turn into implicitly, and that can be viewed
 * as a std::string_view. Operators work on the wrapped bytes.
 */
#pragma once

#include <kavrel/gcbase/api.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace GenICam {

/// The text type of the SDK's interfaces. It holds bytes; file names and feature values in it are UTF-8.
class KAVREL_API gcstring {
public:
    gcstring() = default;
    /// A null pointer gives the empty text.
    gcstring(const char* text) : m_text(text != nullptr ? text : "") {}
    // Taken by value and moved, so a temporary string is not copied.
    gcstring(std::string text) : m_text(std::move(text)) {}

    // Read as a C string, a text with an inner NUL ends early, while size() counts all its bytes.
    const char* c_str() const noexcept { return m_text.c_str(); }
    const std::string& str() const noexcept { return m_text; }
    // The view is valid only until the text is changed or destroyed.
    operator std::string_view() const noexcept { return m_text; }
    std::size_t size() const noexcept { return m_text.size(); }
    bool empty() const noexcept { return m_text.empty(); }

    gcstring& operator+=(const gcstring& other) {
        m_text += other.m_text;
        return *this;
    }

    // The sum is a std::string, which the implicit constructor turns back into a gcstring.
    friend gcstring operator+(const gcstring& a, const gcstring& b) { return a.m_text + b.m_text; }
    friend bool operator==(const gcstring& a, const gcstring& b) noexcept { return a.m_text == b.m_text; }
    friend bool operator!=(const gcstring& a, const gcstring& b) noexcept { return a.m_text != b.m_text; }
    friend bool operator<(const gcstring& a, const gcstring& b) noexcept { return a.m_text < b.m_text; }
    friend std::ostream& operator<<(std::ostream& out, const gcstring& text) { return out << text.m_text; }

private:
    std::string m_text;
};

using gcstring_vector = std::vector<gcstring>;

}  // namespace GenICam
