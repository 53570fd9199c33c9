#include <kavrel/win/descriptor.h>

#include <kavrel/win/unicode.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace Kavrel::Win {

CDescriptor::CDescriptor(const char16_t* name, int flags)
    : m_descriptor(open(ToNativeName(name).c_str(), flags | O_CLOEXEC, 0666)) {}

std::optional<std::size_t> CDescriptor::GetSize() const {
    struct stat status {};
    const bool isRegular = fstat(m_descriptor, &status) == 0 && S_ISREG(status.st_mode);
    return isRegular ? std::optional<std::size_t>(status.st_size) : std::nullopt;
}

std::optional<std::string> CDescriptor::Read(std::size_t maxSize) const {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(m_descriptor, buffer, std::min(sizeof buffer, maxSize - bytes.size()));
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

bool CDescriptor::Write(std::span<const std::byte> bytes, std::optional<std::uint64_t> offset) const {
    for (std::size_t done = 0; done < bytes.size();) {
        const auto rest = bytes.subspan(done);
        const ssize_t count = offset
                                  ? pwrite(m_descriptor, rest.data(), rest.size(), static_cast<off_t>(*offset + done))
                                  : write(m_descriptor, rest.data(), rest.size());
        if (count > 0) {
            done += count;
        } else if (count == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool CDescriptor::Truncate(std::uint64_t size) const {
    return ftruncate(m_descriptor, static_cast<off_t>(size)) == 0;
}

bool CDescriptor::Flush() const {
    // EINVAL: there is nothing to flush on such a file system.
    return fdatasync(m_descriptor) == 0 || errno == EINVAL;
}

bool CDescriptor::Close() {
    return IsOpen() && close(std::exchange(m_descriptor, -1)) == 0;
}

}  // namespace Kavrel::Win
