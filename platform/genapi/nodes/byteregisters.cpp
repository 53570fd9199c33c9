/*
 * Reads and writes whole registers, as text in one class and as raw bytes or hex digits in the
 * other. In CRegisterNode each public read or write opens a CCall or CWriteCall, which holds the
 * map's lock, and then goes through ReadBytes or WriteBytes, where a length other than the
 * register's is refused.
 */
#include "nodes/byteregisters.h"

#include <algorithm>
#include <cstring>

#include "element.h"

namespace GenApi {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Takes two digits for each byte, with or without a prefix: "0x1aff" gives 0x1a and 0xff, "abc"
// gives nothing. An empty text gives no bytes rather than a failure, and is left to the length
// test in WriteBytes.
std::optional<std::vector<std::uint8_t>> ParseHex(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
    }
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const std::optional<std::int64_t> byte = ParseInteger("0x" + std::string(text.substr(i, 2)));
        if (!byte || text[i] == ' ' || text[i + 1] == ' ') {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(*byte));
    }
    return bytes;
}

}  // namespace

void CStringRegNode::Load(CElement& element) {
    CStringFeature::Load(element);
    m_register.Load(element, *this, m_state, {1, std::numeric_limits<std::int64_t>::max()});
}

gcstring CStringRegNode::FetchText() const {
    const std::span<const std::uint8_t> bytes = m_register.Read();
    // A text that fills the register has no zero byte, and is then taken whole.
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    return std::string(bytes.begin(), end);
}

void CStringRegNode::StoreText(const gcstring& value, bool /*verify*/) {
    const std::int64_t length = m_register.GetLength();
    // A text of exactly the register's length is accepted, and stored without a zero after it.
    if (std::ssize(value.str()) > length) {
        Throw(Error::kTextTooLong, m_name, length, std::ssize(value.str()));
    }
    // Starts as all zeros, so "ab" in a register of 4 bytes overwrites the old text with 61 62 00
    // 00.
    std::vector<std::uint8_t> bytes(length);
    std::memcpy(bytes.data(), value.c_str(), value.str().size());
    m_register.Write(bytes);
}

void CRegisterNode::Load(CElement& element) {
    CNode::Load(element);
    m_register.Load(element, *this, m_state, {1, std::numeric_limits<std::int64_t>::max()});
}

void CRegisterNode::Set(const std::uint8_t* buffer, std::int64_t length, bool /*verify*/) {
    const CWriteCall call(m_state);
    RequireWritable();
    // A negative length would turn into a huge size. As 0 it fails the length test instead.
    WriteBytes({buffer, static_cast<std::size_t>(std::max<std::int64_t>(length, 0))});
    CheckForDeviceError();
}

void CRegisterNode::Get(std::uint8_t* buffer, std::int64_t length, bool /*verify*/, bool ignoreCache) {
    const CCall call(m_state, ignoreCache);
    const std::span<const std::uint8_t> bytes = ReadBytes(length);
    // ReadBytes has made sure that this is exactly `length` bytes, which the buffer must have room
    // for.
    std::copy(bytes.begin(), bytes.end(), buffer);
}

std::int64_t CRegisterNode::GetLength() const {
    const CCall call(m_state);
    return m_register.GetLength();
}

std::int64_t CRegisterNode::GetAddress() const {
    const CCall call(m_state);
    return m_register.GetAddress();
}

gcstring CRegisterNode::ToString(bool /*verify*/, bool ignoreCache) const {
    const CCall call(m_state, ignoreCache);
    std::string text;
    for (const std::uint8_t byte : ReadBytes(m_register.GetLength())) {
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 15];
    }
    return text;
}

void CRegisterNode::FromString(const gcstring& text, bool /*verify*/) {
    // Parsed before the write scope opens, so a bad text does not make the cached registers stale.
    const std::optional<std::vector<std::uint8_t>> bytes = ParseHex(text.str());
    if (!bytes) {
        Throw(Error::kBadText, m_name, text);
    }
    const CWriteCall call(m_state);
    RequireWritable();
    WriteBytes(*bytes);
    CheckForDeviceError();
}

std::span<const std::uint8_t> CRegisterNode::ReadBytes(std::int64_t length) const {
    RequireReadable();
    const std::span<const std::uint8_t> bytes = m_register.Read();
    if (std::ssize(bytes) != length) {
        Throw(Error::kWrongLength, m_name, std::ssize(bytes), length);
    }
    return bytes;
}

// Tests only the length, before anything is written. The caller must have opened a CWriteCall and
// called RequireWritable.
void CRegisterNode::WriteBytes(std::span<const std::uint8_t> bytes) {
    const std::int64_t length = m_register.GetLength();
    if (std::ssize(bytes) != length) {
        Throw(Error::kWrongLength, m_name, length, std::ssize(bytes));
    }
    m_register.Write(bytes);
}

}  // namespace GenApi
