// Text files, whose lines end in CR LF on disk and in LF in memory.
#pragma once

#include <kavrel/win/descriptor.h>

#include <optional>
#include <string>

namespace Kavrel {

/// Takes either line end. Nothing if the file cannot be opened, or read to its end.
std::optional<std::string> ReadTextFile(const char* fileName);

/// A text file that is opened before its text is made. Until that is written whole, the file holds what it held before,
/// and a new one is removed when this object goes, as far as the system allows.
class CTextFileWriter {
public:
    explicit CTextFileWriter(const char* fileName);
    ~CTextFileWriter();
    CTextFileWriter(const CTextFileWriter&) = delete;
    CTextFileWriter& operator=(const CTextFileWriter&) = delete;

    bool IsOpen() const { return m_file.IsOpen(); }
    /// Once only.
    bool Write(std::string_view text);

private:
    CTextFileWriter(const char* fileName, bool isMissing);

    const std::u16string m_name;
    Win::CDescriptor m_file;
    /// Where the file that this object created lies, which a link at the name puts elsewhere. Empty if it created none.
    const std::u16string m_created;
    bool m_isWritten = false;
};

}  // namespace Kavrel
