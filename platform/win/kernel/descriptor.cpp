#include <kavrel/win/descriptor.h>

#include <kavrel/win/kernel.h>
#include <kavrel/win/unicode.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

namespace Kavrel::Win {
namespace {

/// Further attempts only follow a name that another gave to a new file meanwhile.
constexpr int kHoldAttempts = 4;
/// How long a folder that another keeps is waited for: far longer than any writer keeps it.
constexpr std::chrono::milliseconds kFolderWait{500};
constexpr std::chrono::microseconds kFolderPoll{100};

}  // namespace

CDescriptor::CDescriptor(const char16_t* name, int flags) : CDescriptor(ToNativeName(name), flags) {}

CDescriptor::CDescriptor(const std::string& path, int flags) : CDescriptor(nullptr, path, flags) {}

CDescriptor::CDescriptor(const CDescriptor* folder, const std::string& name, int flags, unsigned mode)
    : m_descriptor(openat(folder ? folder->m_descriptor : AT_FDCWD, name.c_str(), flags | O_CLOEXEC, mode)) {}

CDescriptor& CDescriptor::operator=(CDescriptor&& other) noexcept {
    if (this != &other) {
        Close();
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

CDescriptor CDescriptor::CreateUnshared(const char16_t* name) {
    const CDescriptor folder = HoldFolder(name);
    // A pipe that nobody reads would otherwise hold the caller for ever.
    CDescriptor file = OpenHeld(name, O_WRONLY | O_CREAT | O_NONBLOCK);
    if (!file.IsOpen()) {
        return {};
    }
    // Only a regular file has a size, and only that is held and emptied. From then on, writes wait as usual.
    const int flags = fcntl(file.m_descriptor, F_GETFL);
    if ((file.GetSize() && !file.Truncate(0)) || flags < 0 ||
        fcntl(file.m_descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        SetLastError(FromErrno(errno));
        return {};
    }
    return file;
}

CDescriptor CDescriptor::OpenHeld(const char16_t* name, int flags) {
    const std::string path = ToNativeName(name);
    for (int attempt = 0; attempt < kHoldAttempts; ++attempt) {
        CDescriptor file(path, flags);
        struct stat status {};
        if (!file.IsOpen() || fstat(file.m_descriptor, &status) != 0) {
            SetLastError(FromErrno(errno));
            return {};
        }
        // Only a regular file holds a recording. Devices and pipes may have any number of writers.
        if (!S_ISREG(status.st_mode)) {
            return file;
        }
        if (!file.TryHold()) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return {};
        }
        // Another may have removed the name between the open and the hold, and a new file may have it now. Held
        // without a name, the file would lose all that is written into it.
        if (file.IsAt(path, (flags & O_NOFOLLOW) == 0)) {
            return file;
        }
    }
    SetLastError(ERROR_OPEN_FAILED);
    return {};
}

CDescriptor CDescriptor::HoldFolder(const char16_t* name) {
    const std::filesystem::path folder = std::filesystem::path(ToNativeName(name)).parent_path();
    CDescriptor held(folder.empty() ? "." : folder.native(), O_RDONLY | O_DIRECTORY);
    // An open shares it only for its few steps. Another program may keep it alone for long, and is then let be:
    // without the folder, only a link at the name can still be lost to a removal.
    const auto deadline = std::chrono::steady_clock::now() + kFolderWait;
    while (held.IsOpen() && flock(held.m_descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kFolderPoll);
    }
    return held;
}

std::optional<std::size_t> CDescriptor::GetSize() const {
    struct stat status {};
    const bool isRegular = fstat(m_descriptor, &status) == 0 && S_ISREG(status.st_mode);
    return isRegular ? std::optional<std::size_t>(status.st_size) : std::nullopt;
}

bool CDescriptor::IsAt(const std::string& path, bool followingLink) const {
    struct stat atName {};
    struct stat status {};
    const int found = followingLink ? stat(path.c_str(), &atName) : lstat(path.c_str(), &atName);
    return found == 0 && fstat(m_descriptor, &status) == 0 && atName.st_dev == status.st_dev &&
           atName.st_ino == status.st_ino;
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

bool CDescriptor::TryHold() const {
    // A file system without locks lets every writer in.
    return flock(m_descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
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
