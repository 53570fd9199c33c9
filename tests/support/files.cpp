/*
 * Reads and writes whole files, runs shell commands, and changes the file system or the rights of
 * the thread for the life of an object. ReadFile and RunCommand share one reading loop and differ
 * in how the stream is opened and closed. Failures are thrown as std::runtime_error, except in the
 * destructors, which ignore them.
 */
#include "support/files.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace Kavrel::Test {
namespace {

// Accepts a null stream, so callers can pass on the result of fopen or popen without looking at
// it.
Bytes ReadAndClose(std::FILE* stream, int (*close)(std::FILE*), const std::string& name) {
    if (stream == nullptr) {
        throw std::runtime_error("cannot open " + name);
    }
    Bytes content;
    std::uint8_t piece[1 << 16];
    while (const std::size_t size = std::fread(piece, 1, sizeof piece, stream)) {
        content.insert(content.end(), piece, piece + size);
    }
    // For a command, pclose returns its exit status, so a command that fails throws even if it has
    // printed something.
    if (close(stream) != 0) {
        throw std::runtime_error("failed: " + name);
    }
    return content;
}

__user_cap_header_struct CapabilityHeader() {
    // The process number 0 stands for the calling thread.
    return {_LINUX_CAPABILITY_VERSION_3, 0};
}

}  // namespace

CPlainPermissions::CPlainPermissions() {
    __user_cap_header_struct header = CapabilityHeader();
    if (syscall(SYS_capget, &header, m_former) != 0) {
        throw std::runtime_error("cannot read the capabilities");
    }
    __user_cap_data_struct plain[_LINUX_CAPABILITY_U32S_3];
    std::copy(std::begin(m_former), std::end(m_former), plain);
    for (const int capability : {CAP_CHOWN, CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_FSETID}) {
        // The capabilities are spread over two 32-bit words, hence the index and the mask. Only
        // the effective set is reduced. The permitted set stays, which is what allows the
        // destructor to restore the former state.
        plain[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
    }
    if (syscall(SYS_capset, &header, plain) != 0) {
        throw std::runtime_error("cannot give up the capabilities");
    }
}

CPlainPermissions::~CPlainPermissions() {
    __user_cap_header_struct header = CapabilityHeader();
    syscall(SYS_capset, &header, m_former);
}

CTempFolder::CTempFolder() : m_path(std::filesystem::temp_directory_path() / "kavrel-XXXXXX") {
    // mkdtemp replaces the six X in place, so afterwards m_path holds the real name.
    if (mkdtemp(m_path.data()) == nullptr) {
        throw std::runtime_error("cannot make " + m_path);
    }
}

CTempFolder::~CTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

Bytes ReadFile(const std::string& path) {
    return ReadAndClose(std::fopen(path.c_str(), "rb"), std::fclose, path);
}

void WriteFile(const std::string& path, const Bytes& content) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written =
        file != nullptr && (content.empty() || std::fwrite(content.data(), content.size(), 1, file) == 1);
    // The file is closed before the result of writing is looked at, so it does not stay open after
    // a failed write. Closing also writes out what is still buffered, and so can fail itself.
    if (file == nullptr || std::fclose(file) != 0 || !written) {
        throw std::runtime_error("cannot write " + path);
    }
}

Bytes RunCommand(const std::string& command) {
    return ReadAndClose(popen(command.c_str(), "r"), pclose, command);
}

}  // namespace Kavrel::Test
