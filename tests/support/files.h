#pragma once

#include <string>

#include "support/buffers.h"

namespace Kavrel::Test {

/// A new folder, which is removed with all that is in it.
class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    std::string operator/(const std::string& name) const { return m_path + '/' + name; }

private:
    std::string m_path;
};

/// Throws if the file cannot be read.
Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& content);

/// Runs a shell command and returns its standard output. Throws if it fails, so a missing tool fails the test.
Bytes RunCommand(const std::string& command);

inline std::string ToText(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

inline Bytes ToBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace Kavrel::Test
