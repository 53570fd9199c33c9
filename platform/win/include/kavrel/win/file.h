#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

namespace Kavrel::Win {

/// A file that is read or written from start to end. Once it is open nothing throws, so C libraries may call it.
class CFile {
public:
    enum class EMode {
        Read,
        Write,  ///< Creates or empties the file.
    };

    /// A null name opens nothing, nor does the name of a folder.
    CFile(const char16_t* name, EMode mode);

    bool IsOpen() const { return m_stream != nullptr; }
    /// Only for a library that does all reading or writing by itself.
    int GetDescriptor() const { return fileno(m_stream.get()); }
    std::size_t GetSize() const;

    /// Both answer whether all bytes were transferred.
    bool Read(void* buffer, std::size_t size);
    bool Write(const void* buffer, std::size_t size);

    /// False if anything failed to reach the file. A full disk may show only here.
    bool Close();

private:
    struct SClose {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };

    std::unique_ptr<char[]> m_writeBuffer;
    std::unique_ptr<std::FILE, SClose> m_stream;
};

}  // namespace Kavrel::Win
