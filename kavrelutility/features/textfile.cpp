#include "features/textfile.h"

#include <kavrel/win/unicode.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/text.h"

namespace Kavrel {
namespace {

/// An open file without a buffer, so that every failure shows at once. All calls fail if it could not be opened.
class CDescriptor {
public:
    CDescriptor(const std::string& path, int flags) : m_descriptor(open(path.c_str(), flags | O_CLOEXEC, 0666)) {}
    ~CDescriptor() { Close(); }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;

    bool IsOpen() const { return m_descriptor >= 0; }
    bool Close() { return IsOpen() && close(std::exchange(m_descriptor, -1)) == 0; }

    /// Nothing for a device or a pipe.
    std::optional<std::size_t> GetSize() const {
        struct stat status {};
        const bool isRegular = fstat(m_descriptor, &status) == 0 && S_ISREG(status.st_mode);
        return isRegular ? std::optional<std::size_t>(status.st_size) : std::nullopt;
    }

    std::optional<std::string> Read(std::size_t maxSize = std::string::npos) const {
        std::string bytes;
        char buffer[4096];
        for (;;) {
            const std::size_t wanted = std::min(sizeof buffer, maxSize - bytes.size());
            const ssize_t count = read(m_descriptor, buffer, wanted);
            if (count == 0) {
                return bytes;
            }
            if (count > 0) {
                bytes.append(buffer, count);
            } else if (errno != EINTR) {
                return std::nullopt;
            }
        }
    }

    bool Write(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t count = write(m_descriptor, bytes.data(), bytes.size());
            if (count > 0) {
                bytes.remove_prefix(count);
            } else if (count == 0 || errno != EINTR) {
                return false;
            }
        }
        return true;
    }

    bool Rewind() const { return lseek(m_descriptor, 0, SEEK_SET) == 0; }
    bool Truncate(std::size_t size) const { return ftruncate(m_descriptor, static_cast<off_t>(size)) == 0; }
    /// Some file systems report a full disk only now. Others have nothing to flush.
    bool Flush() const { return fdatasync(m_descriptor) == 0 || errno == EINVAL; }

private:
    int m_descriptor;
};

std::string ToPath(const char* fileName) {
    return Win::ToNativeName(ToWideName(fileName).c_str());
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
bool Overwrite(const CDescriptor& file, const std::string& path, std::size_t formerSize, std::string_view bytes) {
    const std::string overwritten = CDescriptor(path, O_RDONLY).Read(bytes.size()).value_or("");
    if (file.Write(bytes) && file.Flush()) {
        return formerSize <= bytes.size() || (file.Truncate(bytes.size()) && file.Flush());
    }
    file.Truncate(formerSize);
    if (file.Rewind()) {
        file.Write(overwritten);
    }
    return false;
}

}  // namespace

std::optional<std::string> ReadTextFile(const char* fileName) {
    const std::optional<std::string> bytes = CDescriptor(ToPath(fileName), O_RDONLY).Read();
    return bytes ? std::optional(Replace(*bytes, "\r\n", "\n")) : std::nullopt;
}

EWriteResult WriteTextFile(const char* fileName, std::string_view text) {
    const std::string path = ToPath(fileName);
    const std::string bytes = Replace(text, "\n", "\r\n");
    struct stat entry {};
    const bool isNew = lstat(path.c_str(), &entry) != 0 && errno == ENOENT;
    CDescriptor file(path, O_WRONLY | O_CREAT);
    if (!file.IsOpen()) {
        return WriteResult_NotOpened;
    }
    const std::optional<std::size_t> size = file.GetSize();
    if ((size ? Overwrite(file, path, *size, bytes) : file.Write(bytes)) && file.Close()) {
        return WriteResult_Written;
    }
    // An empty file would load without complaint.
    if (isNew) {
        unlink(path.c_str());
    }
    return WriteResult_Failed;
}

}  // namespace Kavrel
