#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace Kavrel::Win {

/// An open file without a buffer, so that every failure shows at once. All calls fail if it could not be opened.
class CDescriptor {
public:
    /// Not open.
    CDescriptor() = default;
    /// `flags` are those of open(2).
    CDescriptor(const char16_t* name, int flags);
    /// By the name that the system uses, in `folder` unless that is null, as openat(2) opens it. `mode` is that of a
    /// file that it creates.
    CDescriptor(const CDescriptor* folder, const std::string& name, int flags, unsigned mode = 0666);
    ~CDescriptor() { Close(); }
    CDescriptor(CDescriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    CDescriptor& operator=(CDescriptor&& other) noexcept;

    /// A file to write that no other writer shares, as Windows gives it: creates one, or takes one that no descriptor
    /// of this kind holds, in any process, and holds it until it is closed. Only then is it emptied, so a recording
    /// that is held elsewhere stays whole. A device or a pipe is not held, and is opened without waiting for a reader.
    /// If it is not open, GetLastError tells ERROR_SHARING_VIOLATION for a file that another holds, the system's cause
    /// (FromErrno) where the system refused, and ERROR_OPEN_FAILED for a name that others kept changing.
    static CDescriptor CreateUnshared(const char16_t* name);
    /// Opens the file at the name, and holds a regular file as CreateUnshared does. Not open if another holds it, with
    /// the same last error.
    static CDescriptor OpenHeld(const char16_t* name, int flags);
    bool IsOpen() const { return m_descriptor >= 0; }
    /// For a library that opens the file anew by this number, and for the calls that this class does not make.
    int Get() const { return m_descriptor; }
    /// Nothing for a device or a pipe.
    std::optional<std::size_t> GetSize() const;
    /// Up to the end of the file, or `maxSize` bytes.
    std::optional<std::string> Read(std::size_t maxSize = std::string::npos) const;
    /// Writes all bytes: at the offset, if one is given, and else behind the last.
    bool Write(std::span<const std::byte> bytes, std::optional<std::uint64_t> offset = std::nullopt) const;
    bool Truncate(std::uint64_t size) const;
    /// Some file systems report a full disk only now.
    bool Flush() const;
    bool Close();

private:
    /// By the name that the system uses.
    CDescriptor(const std::string& path, int flags);
    /// Whether the name leads to this very file, and not to another that has taken the name since it was opened.
    bool IsAt(const std::string& path, bool followingLink) const;
    /// Shares the folder of the name, waiting a while for a program that holds it alone to let go, so that none
    /// removes a name in it between an open and its hold. Not open if the folder cannot be read.
    static CDescriptor HoldFolder(const char16_t* name);
    /// False if another holds the file already. Only OpenHeld holds, as it also checks the name afterwards.
    bool TryHold() const;

    int m_descriptor = -1;
};

}  // namespace Kavrel::Win
