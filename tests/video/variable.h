/*
 * Changes the environment of the whole process and restores the former value, or its absence, on
 * destruction, so nested scopes must end in reverse order.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace Kavrel::Test {

/// Sets an environment variable for a scope.
class CScopedVariable {
public:
    CScopedVariable(const char* name, const std::string& value) : m_name(name) {
        if (const char* former = std::getenv(name)) {
            m_former = former;
        }
        setenv(name, value.c_str(), 1);
    }
    ~CScopedVariable() { m_former ? setenv(m_name, m_former->c_str(), 1) : unsetenv(m_name); }
    CScopedVariable(const CScopedVariable&) = delete;
    CScopedVariable& operator=(const CScopedVariable&) = delete;

private:
    // Not a copy: the name must outlive this object.
    const char* m_name;
    std::optional<std::string> m_former;
};

}  // namespace Kavrel::Test
