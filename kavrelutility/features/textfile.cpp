#include "features/textfile.h"

#include <kavrel/win/descriptor.h>
#include <kavrel/win/file.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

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

}  // namespace

std::optional<std::string> ReadTextFile(const char* fileName) {
    const std::optional<std::string> bytes = CDescriptor(ToWideName(fileName).c_str(), O_RDONLY).Read();
    return bytes ? std::optional(Replace(*bytes, "\r\n", "\n")) : std::nullopt;
}

EWriteResult WriteTextFile(const char* fileName, std::string_view text) {
    const std::u16string name = ToWideName(fileName);
    const std::string bytes = Replace(text, "\n", "\r\n");
    struct stat entry {};
    const bool isNew = lstat(fileName, &entry) != 0 && errno == ENOENT;
    CDescriptor file(name.c_str(), O_WRONLY | O_CREAT);
    if (!file.IsOpen()) {
        return WriteResult_NotOpened;
    }
    const std::optional<std::size_t> size = file.GetSize();
    if ((size ? Overwrite(file, name.c_str(), *size, bytes) : file.Write(BytesOf(bytes))) && file.Close()) {
        return WriteResult_Written;
    }
    // An empty file would load without complaint.
    if (isNew) {
        Win::DeleteFileW(name.c_str());
    }
    return WriteResult_Failed;
}

}  // namespace Kavrel
