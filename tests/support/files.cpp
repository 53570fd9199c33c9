#include "support/files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace Kavrel::Test {
namespace {

Bytes ReadAndClose(std::FILE* stream, int (*close)(std::FILE*), const std::string& name) {
    if (stream == nullptr) {
        throw std::runtime_error("cannot open " + name);
    }
    Bytes content;
    std::uint8_t piece[1 << 16];
    while (const std::size_t size = std::fread(piece, 1, sizeof piece, stream)) {
        content.insert(content.end(), piece, piece + size);
    }
    if (close(stream) != 0) {
        throw std::runtime_error("failed: " + name);
    }
    return content;
}

}  // namespace

CTempFolder::CTempFolder() : m_path(std::filesystem::temp_directory_path() / "kavrel-XXXXXX") {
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
    if (file == nullptr || std::fclose(file) != 0 || !written) {
        throw std::runtime_error("cannot write " + path);
    }
}

Bytes RunCommand(const std::string& command) {
    return ReadAndClose(popen(command.c_str(), "r"), pclose, command);
}

}  // namespace Kavrel::Test
