#include <kavrel/win/file.h>

#include <kavrel/win/unicode.h>

#include <sys/stat.h>

namespace Kavrel::Win {
namespace {

/// Gathers many lines of an image into one system call.
constexpr std::size_t kWriteBufferSize = 65536;

}  // namespace

CFile::CFile(const char16_t* name, EMode mode) {
    if (name == nullptr) {
        return;
    }
    if (mode == EMode::Write) {
        m_writeBuffer = std::make_unique_for_overwrite<char[]>(kWriteBufferSize);
    }
    m_stream.reset(std::fopen(ToNativeName(name).c_str(), mode == EMode::Write ? "wbe" : "rbe"));
    // As on Windows, a folder is no file to read. Here it opens, and fails at the first read.
    struct stat status {};
    if (m_stream && (fstat(GetDescriptor(), &status) != 0 || S_ISDIR(status.st_mode))) {
        m_stream.reset();
    }
    if (m_stream && m_writeBuffer) {
        std::setvbuf(m_stream.get(), m_writeBuffer.get(), _IOFBF, kWriteBufferSize);
    }
}

std::size_t CFile::GetSize() const {
    struct stat status {};
    return IsOpen() && fstat(GetDescriptor(), &status) == 0 ? status.st_size : 0;
}

bool CFile::Read(void* buffer, std::size_t size) {
    return IsOpen() && (size == 0 || std::fread(buffer, size, 1, m_stream.get()) == 1);
}

bool CFile::Write(const void* buffer, std::size_t size) {
    return IsOpen() && (size == 0 || std::fwrite(buffer, size, 1, m_stream.get()) == 1);
}

bool CFile::Close() {
    if (!IsOpen()) {
        return false;
    }
    const bool written = std::ferror(m_stream.get()) == 0;
    return std::fclose(m_stream.release()) == 0 && written;
}

}  // namespace Kavrel::Win
