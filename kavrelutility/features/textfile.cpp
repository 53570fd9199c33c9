#include "features/textfile.h"

#include <kavrel/win/descriptor.h>
#include <kavrel/win/unicode.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <utility>

#include "core/text.h"

namespace Kavrel {
namespace {

using Win::CDescriptor;
namespace fs = std::filesystem;

/// As many as the system follows.
constexpr int kMaxLinks = 40;
constexpr int kNewNameAttempts = 16;
/// Of the old name in a new file's name, which must stay within the system's limit.
constexpr std::size_t kMaxNameStem = 200;
constexpr std::size_t kNewNameDigits = 8;
/// A new file without a name is linked by the name of its descriptor here.
constexpr char kDescriptorFolder[] = "/proc/self/fd";
/// Far longer than a save takes between creating its new file and holding it.
constexpr std::time_t kAbandonedAge = 60;
constexpr char kNameTaken[] = "Another program created a file of that name";

/// Marks a new file that had no name until it was whole. Another is named as soon as it is made.
constexpr char kLinkedAtEnd = '~';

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

/// Where the links at the name lead. Also a link that leads nowhere, since a save through it creates its target.
fs::path FollowLinks(fs::path path) {
    for (int link = 0; link < kMaxLinks; ++link) {
        std::error_code notLink;
        const fs::path target = fs::read_symlink(path, notLink);
        if (notLink) {
            break;
        }
        path = path.parent_path() / target;
    }
    return path;
}

/// Such as access lists, which a new file would not have. Its security label the system gives it anew.
bool HasAttributes(const fs::path& path) {
    std::string names(std::max<ssize_t>(llistxattr(path.c_str(), nullptr, 0), 0), '\0');
    const ssize_t size = names.empty() ? 0 : llistxattr(path.c_str(), names.data(), names.size());
    if (size < 0) {
        return true;
    }
    names.resize(size);
    for (std::string_view rest = names; !rest.empty(); rest.remove_prefix(std::min(rest.find('\0') + 1, rest.size()))) {
        if (!rest.starts_with("security.")) {
            return true;
        }
    }
    return false;
}

std::string GetNewNamePrefix(const std::string& name) {
    return '.' + name.substr(0, kMaxNameStem) + '.';
}

/// Hidden beside the old one, and not likely to be taken.
std::string MakeNewName(const std::string& name, bool isLinkedAtEnd) {
    char number[16];
    std::snprintf(number, sizeof number, "%08x", std::random_device()());
    return GetNewNamePrefix(name) + (isLinkedAtEnd ? std::string(1, kLinkedAtEnd) : "") + number;
}

/// Whether the new file was linked at the end, if it is a new file of that name at all.
std::optional<bool> ParseNewName(std::string_view newName, const std::string& name) {
    const std::string prefix = GetNewNamePrefix(name);
    if (!newName.starts_with(prefix)) {
        return std::nullopt;
    }
    newName.remove_prefix(prefix.size());
    const bool isLinkedAtEnd = newName.starts_with(kLinkedAtEnd);
    newName.remove_prefix(isLinkedAtEnd ? 1 : 0);
    const bool isNumber =
        newName.size() == kNewNameDigits && newName.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    return isNumber ? std::optional(isLinkedAtEnd) : std::nullopt;
}

std::string DescribeError(int error) {
    if (error == ENOSPC || error == EDQUOT) {
        return "The disk is full";
    }
    char text[256];
    return strerror_r(error != 0 ? error : EIO, text, sizeof text);
}

struct SCloseListing {
    void operator()(DIR* listing) const { closedir(listing); }
};
using FolderListing = std::unique_ptr<DIR, SCloseListing>;

/// Nothing if the folder may not be listed.
FolderListing ListFolder(const CDescriptor& folder) {
    const int descriptor = openat(folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    FolderListing listing(descriptor >= 0 ? fdopendir(descriptor) : nullptr);
    if (!listing && descriptor >= 0) {
        close(descriptor);
    }
    return listing;
}

}  // namespace

std::optional<std::string> ReadTextFile(const char* fileName) {
    const std::optional<std::string> bytes = CDescriptor(ToWideName(fileName).c_str(), O_RDONLY).Read();
    return bytes ? std::optional(Replace(*bytes, "\r\n", "\n")) : std::nullopt;
}

CTextFileWriter::CTextFileWriter(const char* fileName) {
    const std::string name = Win::ToNativeName(ToWideName(fileName).c_str());
    struct stat status {};
    // A device or a pipe has nothing to keep, and may lie behind a link of the system's own that names no file.
    if (stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        OpenDevice(name);
        return;
    }
    const fs::path path = FollowLinks(name);
    m_name = path.filename();
    OpenFolder(path.has_parent_path() ? path.parent_path() : ".");
    if (!m_folder.IsOpen()) {
        return;
    }
    if (m_name.empty()) {
        Fail(EISDIR);
        return;
    }
    if (fstatat(m_folder.Get(), m_name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        m_way = EWay::Create;
        if (errno == ENOENT) {
            CreateNewFile(nullptr);
        } else {
            Fail(errno);
        }
        return;
    }
    // Neither way may pass over permissions that keep the file from being written.
    if (!CDescriptor(&m_folder, m_name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK).IsOpen()) {
        Fail(errno);
        return;
    }
    m_way = EWay::Replace;
    if (S_ISREG(status.st_mode) && status.st_nlink == 1 && !HasAttributes(path) && CreateNewFile(&status)) {
        return;
    }
    m_way = EWay::Overwrite;
    m_failure.clear();
    OpenInPlace();
}

CTextFileWriter::~CTextFileWriter() {
    RemoveNewFile();
}

bool CTextFileWriter::Write(std::string_view text) {
    const std::string bytes = Replace(text, "\n", "\r\n");
    if (m_way == EWay::Overwrite) {
        const bool isWritten = Overwrite(bytes);
        m_file.Close();
        return isWritten;
    }
    // A file without a name would be gone once closed.
    if (!m_file.Write(BytesOf(bytes)) || !m_file.Flush() || (!m_isUnnamed && !m_file.Close())) {
        Fail(errno);
        RemoveNewFile();
        return false;
    }
    const bool isCommitted = Commit();
    m_file.Close();
    if (!isCommitted) {
        RemoveNewFile();
        return false;
    }
    // The new name is in place already; only a power cut could still take it.
    m_folder.Flush();
    RemoveAbandonedFiles();
    return true;
}

void CTextFileWriter::OpenFolder(const std::string& folder) {
    m_folder = CDescriptor(nullptr, folder, O_RDONLY | O_DIRECTORY);
    // A folder that may be entered and written but not listed takes new files all the same. It cannot be flushed.
    if (!m_folder.IsOpen() && errno == EACCES) {
        m_folder = CDescriptor(nullptr, folder, O_PATH | O_DIRECTORY);
    }
    if (!m_folder.IsOpen()) {
        Fail(errno);
    }
}

void CTextFileWriter::OpenDevice(const std::string& name) {
    m_file = CDescriptor(nullptr, name, O_WRONLY);
    if (!m_file.IsOpen()) {
        Fail(errno);
    } else if (m_file.GetSize()) {
        // A regular file that took the name since would be written without a way back.
        m_file.Close();
        Fail(kNameTaken);
    }
}

void CTextFileWriter::OpenInPlace() {
    m_file = CDescriptor(&m_folder, m_name, O_RDWR | O_NOFOLLOW);
    if (!m_file.IsOpen()) {
        Fail(errno);
        return;
    }
    if (!m_file.GetSize()) {
        return;
    }
    // What is put back comes from this very file, since another may have taken the name. A file that cannot be read is
    // not written.
    m_former = m_file.Read();
    if (!m_former) {
        Fail(errno);
        m_file.Close();
    }
}

bool CTextFileWriter::CreateNewFile(const struct stat* former) {
    // Private until it has the owner and the permissions of the old file.
    const unsigned mode = former != nullptr ? 0600 : 0666;
    if (!OpenUnnamedFile(mode) && !OpenNamedFile(mode)) {
        return false;
    }
    struct stat created {};
    if (fstat(m_file.Get(), &created) != 0) {
        Fail(errno);
        m_file.Close();
        m_newName.clear();
        return false;
    }
    m_newDevice = created.st_dev;
    m_newInode = created.st_ino;
    if (former == nullptr) {
        return true;
    }
    // Owner first, since a change of owner clears the set-user and set-group bits.
    const bool isSameOwner = created.st_uid == former->st_uid && created.st_gid == former->st_gid;
    if ((isSameOwner || fchown(m_file.Get(), former->st_uid, former->st_gid) == 0) &&
        fchmod(m_file.Get(), former->st_mode & 07777) == 0) {
        return true;
    }
    Fail(errno);
    RemoveNewFile();
    m_file.Close();
    return false;
}

bool CTextFileWriter::OpenUnnamedFile(unsigned mode) {
    if (access(kDescriptorFolder, X_OK) != 0) {
        return false;
    }
    m_file = CDescriptor(&m_folder, ".", O_WRONLY | O_TMPFILE, mode);
    if (!m_file.IsOpen()) {
        return false;
    }
    m_isUnnamed = true;
    // Held before it has a name, so that no other save takes it for abandoned.
    flock(m_file.Get(), LOCK_EX | LOCK_NB);
    return true;
}

bool CTextFileWriter::OpenNamedFile(unsigned mode) {
    for (int attempt = 0; attempt < kNewNameAttempts; ++attempt) {
        m_newName = MakeNewName(m_name, false);
        m_file = CDescriptor(&m_folder, m_newName, O_WRONLY | O_CREAT | O_EXCL, mode);
        if (m_file.IsOpen()) {
            flock(m_file.Get(), LOCK_EX | LOCK_NB);
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    Fail(errno);
    m_newName.clear();
    return false;
}

bool CTextFileWriter::Commit() {
    const int folder = m_folder.Get();
    if (m_isUnnamed && m_way == EWay::Create) {
        // Fails where the name is taken.
        return Link(m_name) || (errno == EEXIST ? Fail(kNameTaken) : Fail(errno));
    }
    if (m_isUnnamed) {
        // Only a file with a name can take the place of another in one step. It has that name for a moment only.
        for (int attempt = 0; attempt < kNewNameAttempts && m_isUnnamed; ++attempt) {
            m_newName = MakeNewName(m_name, true);
            m_isUnnamed = !Link(m_newName);
            if (m_isUnnamed && errno != EEXIST) {
                break;
            }
        }
        if (m_isUnnamed) {
            m_newName.clear();
            return Fail(errno);
        }
    }
    if (m_way == EWay::Replace) {
        if (renameat(folder, m_newName.c_str(), folder, m_name.c_str()) != 0) {
            return Fail(errno);
        }
        m_newName.clear();
        return true;
    }
    if (renameat2(folder, m_newName.c_str(), folder, m_name.c_str(), RENAME_NOREPLACE) == 0) {
        m_newName.clear();
        return true;
    }
    // A file system that cannot rename so links the name instead, which fails as well where the name is taken.
    if ((errno != EINVAL && errno != ENOSYS) || linkat(folder, m_newName.c_str(), folder, m_name.c_str(), 0) != 0) {
        return errno == EEXIST ? Fail(kNameTaken) : Fail(errno);
    }
    RemoveNewFile();
    return true;
}

bool CTextFileWriter::Link(const std::string& name) {
    const std::string self = std::string(kDescriptorFolder) + '/' + std::to_string(m_file.Get());
    return linkat(AT_FDCWD, self.c_str(), m_folder.Get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool CTextFileWriter::Overwrite(std::string_view bytes) {
    if (!m_former) {
        return m_file.Write(BytesOf(bytes)) || Fail(errno);
    }
    // Cut only at the end: until then, putting the former bytes back takes no room that the file does not have.
    const bool isWritten = m_file.Write(BytesOf(bytes), 0) && m_file.Flush() &&
                           (m_former->size() <= bytes.size() || (m_file.Truncate(bytes.size()) && m_file.Flush()));
    if (!isWritten) {
        Fail(errno);
        m_file.Write(BytesOf(*m_former), 0);
        m_file.Truncate(m_former->size());
        m_file.Flush();
    }
    return isWritten;
}

void CTextFileWriter::RemoveNewFile() {
    struct stat atName {};
    if (!m_newName.empty() && fstatat(m_folder.Get(), m_newName.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 &&
        atName.st_dev == m_newDevice && atName.st_ino == m_newInode) {
        unlinkat(m_folder.Get(), m_newName.c_str(), 0);
    }
    m_newName.clear();
}

void CTextFileWriter::RemoveAbandonedFiles() const {
    const FolderListing listing = ListFolder(m_folder);
    if (!listing) {
        return;
    }
    const std::time_t oldest = std::time(nullptr) - kAbandonedAge;
    for (const dirent* entry = readdir(listing.get()); entry != nullptr; entry = readdir(listing.get())) {
        const std::optional<bool> isLinkedAtEnd = ParseNewName(entry->d_name, m_name);
        if (!isLinkedAtEnd) {
            continue;
        }
        CDescriptor file(&m_folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        if (!file.IsOpen()) {
            file = CDescriptor(&m_folder, entry->d_name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK);
        }
        struct stat status {};
        if (!file.IsOpen() || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1) {
            continue;
        }
        // A living save holds its new file, though one that it has only just created and named not yet.
        const bool mayBeHeldSoon = !*isLinkedAtEnd && status.st_mtime >= oldest;
        struct stat atName {};
        if (!mayBeHeldSoon && flock(file.Get(), LOCK_EX | LOCK_NB) == 0 &&
            fstatat(m_folder.Get(), entry->d_name, &atName, AT_SYMLINK_NOFOLLOW) == 0 &&
            atName.st_dev == status.st_dev && atName.st_ino == status.st_ino) {
            unlinkat(m_folder.Get(), entry->d_name, 0);
        }
    }
}

bool CTextFileWriter::Fail(int error) {
    return Fail(DescribeError(error).c_str());
}

bool CTextFileWriter::Fail(const char* cause) {
    if (m_failure.empty()) {
        m_failure = cause;
    }
    return false;
}

}  // namespace Kavrel
