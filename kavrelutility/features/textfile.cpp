#include "features/textfile.h"

#include <kavrel/win/descriptor.h>
#include <kavrel/win/file.h>
#include <kavrel/win/unicode.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "core/text.h"

namespace Kavrel {
namespace {

using Win::CDescriptor;

std::span<const std::byte> BytesOf(std::string_view text) {
    return std::as_bytes(std::span(text));
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    for (std::size_t found = text.find(from); found != std::string_view::npos; found = text.find(from)) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

/// Writes in place, since renaming a new file over the old would lose its links, owner and permissions. The file is
/// cut only at the end, so until then it keeps the disk space that it takes to put the former bytes back.
bool Overwrite(const CDescriptor& file, const char16_t* name, std::size_t formerSize, std::string_view bytes) {
    const std::string overwritten = CDescriptor(name, O_RDONLY).Read(bytes.size()).value_or("");
    if (file.Write(BytesOf(bytes)) && file.Flush()) {
        return formerSize <= bytes.size() || (file.Truncate(bytes.size()) && file.Flush());
    }
    file.Truncate(formerSize);
    file.Write(BytesOf(overwritten), 0);
    return false;
}

/// Also for a link that leads nowhere, since opening it creates its target.
bool IsMissing(const char* fileName) {
    struct stat entry {};
    return stat(fileName, &entry) != 0 && errno == ENOENT;
}

/// The name of the file itself, without links.
std::u16string Resolve(const char16_t* name) {
    const std::unique_ptr<char, decltype(&std::free)> path(realpath(Win::ToNativeName(name).c_str(), nullptr),
                                                           &std::free);
    return path ? Win::FromNativeName(path.get()) : std::u16string();
}

}  // namespace

std::optional<std::string> ReadTextFile(const char* fileName) {
    const std::optional<std::string> bytes = CDescriptor(ToWideName(fileName).c_str(), O_RDONLY).Read();
    return bytes ? std::optional(Replace(*bytes, "\r\n", "\n")) : std::nullopt;
}

CTextFileWriter::CTextFileWriter(const char* fileName) : CTextFileWriter(fileName, IsMissing(fileName)) {}

CTextFileWriter::CTextFileWriter(const char* fileName, bool isMissing)
    : m_name(ToWideName(fileName)),
      m_file(m_name.c_str(), O_WRONLY | O_CREAT),
      m_created(isMissing && IsOpen() ? Resolve(m_name.c_str()) : std::u16string()) {}

CTextFileWriter::~CTextFileWriter() {
    // An empty file would load without complaint. Only the file that was created goes, not one that has taken its
    // place.
    if (!m_created.empty() && !m_isWritten && m_file.IsAt(m_created.c_str(), false)) {
        Win::DeleteFileW(m_created.c_str());
    }
}

bool CTextFileWriter::Write(std::string_view text) {
    const std::string bytes = Replace(text, "\n", "\r\n");
    const std::optional<std::size_t> size = m_file.GetSize();
    m_isWritten =
        (size ? Overwrite(m_file, m_name.c_str(), *size, bytes) : m_file.Write(BytesOf(bytes))) && m_file.Close();
    return m_isWritten;
}

}  // namespace Kavrel
