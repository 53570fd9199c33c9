#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Kavrel::Win {

/// An open file without a buffer, so that every failure shows at once. All calls fail if it could not be opened.
class CDescriptor {
public:
    /// `flags` are those of open(2).
    CDescriptor(const char16_t* name, int flags);
    ~CDescriptor() { Close(); }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;

    bool IsOpen() const { return m_descriptor >= 0; }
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
    int m_descriptor;
};

}  // namespace Kavrel::Win
