#pragma once

#include <linux/capability.h>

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

/// While it lasts, this thread may do only what the permissions of files and folders allow, as a program without
/// privileges may, even when the tests run as root.
class CPlainPermissions {
public:
    CPlainPermissions();
    ~CPlainPermissions();
    CPlainPermissions(const CPlainPermissions&) = delete;
    CPlainPermissions& operator=(const CPlainPermissions&) = delete;

private:
    __user_cap_data_struct m_former[_LINUX_CAPABILITY_U32S_3]{};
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
