#include "nodes/registers.h"

#include <algorithm>
#include <bit>
#include <cfloat>

#include "element.h"

namespace GenApi {
namespace {

constexpr int kMaxIntLength = 8;

bool IsFloatLength(std::int64_t length) {
    return length == 4 || length == 8;
}

}  // namespace

std::uint64_t ToContent(std::span<const std::uint8_t> bytes, bool isBigEndian) {
    std::uint64_t content = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        content |= std::uint64_t{bytes[i]} << 8 * (isBigEndian ? bytes.size() - 1 - i : i);
    }
    return content;
}

std::span<const std::uint8_t> FromContent(std::uint64_t content, std::size_t length, bool isBigEndian,
                                          SContentBytes& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(content >> 8 * (isBigEndian ? bytes.size() - 1 - i : i));
    }
    // A shorter register holds the low bytes: the first ones in little-endian order, the last ones in big-endian.
    return std::span(bytes).subspan(isBigEndian ? bytes.size() - length : 0, length);
}

void CPortNode::Load(CElement& element) {
    CNode::Load(element);
    m_swapsBytes = element.GetChoice("SwapEndianess", {"No", "Yes"}, false);
    // The data of chunks come from a transport layer, which this map does not have, so what names and caches them is
    // only checked. Their ID is never read, and so may come from a node that links back to this port.
    element.FindText("ChunkID");
    element.FindMention("pChunkID");
    element.GetChoice("CacheChunkData", {"No", "Yes"}, false);
}

void CPortNode::Read(void* buffer, std::int64_t address, std::int64_t length) {
    const CCall call(m_state);
    RequireReadable();
    ReadDevice(buffer, address, length);
}

void CPortNode::Write(const void* buffer, std::int64_t address, std::int64_t length) {
    const CWriteCall call(m_state);
    RequireWritable();
    WriteDevice(buffer, address, length);
}

void CPortNode::ReadDevice(void* buffer, std::int64_t address, std::int64_t length) const {
    m_device->Read(buffer, address, length);
    if (m_swapsBytes) {
        std::reverse(static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + length);
    }
}

void CPortNode::WriteDevice(const void* buffer, std::int64_t address, std::int64_t length) const {
    if (!m_swapsBytes) {
        m_device->Write(buffer, address, length);
        return;
    }
    std::vector<std::uint8_t> swapped(static_cast<const std::uint8_t*>(buffer),
                                      static_cast<const std::uint8_t*>(buffer) + length);
    std::reverse(swapped.begin(), swapped.end());
    m_device->Write(swapped.data(), address, length);
}

void CIntRegNode::Load(CElement& element) {
    CNumericFeature::Load(element);
    m_register.Load(element, *this, m_state, {1, kMaxIntLength});
    m_isSigned = element.GetChoice("Sign", {"Unsigned", "Signed"}, false);
    const std::string_view kind = element.GetKind();
    if (kind == "MaskedIntReg" || kind == "StructEntry") {
        LoadBitField(element);
    }
}

void CIntRegNode::LoadBitField(CElement& element) {
    m_isMasked = true;
    // A linked length is only known later, so the bits are checked against the longest.
    const std::optional<std::int64_t> length = element.Find<std::int64_t>("Length");
    const int lastBit = 8 * static_cast<int>(length.value_or(kMaxIntLength)) - 1;
    if (element.FindText("Bit")) {
        m_lsb = m_msb = element.GetInRange("Bit", 0, lastBit);
        return;
    }
    m_lsb = element.GetInRange("LSB", 0, lastBit);
    // The bits of a big-endian register are numbered from the top.
    m_msb = m_register.IsBigEndian() ? element.GetInRange("MSB", 0, m_lsb) : element.GetInRange("MSB", m_lsb, lastBit);
}

CIntRegNode::SField CIntRegNode::GetField(int length) const {
    const int lastBit = 8 * length - 1;
    if (!m_isMasked) {
        return {0, lastBit + 1};
    }
    if (std::max(m_lsb, m_msb) > lastBit) {
        Throw(Error::kBadLength, m_name, length);
    }
    if (m_register.IsBigEndian()) {
        return {lastBit - m_lsb, m_lsb - m_msb + 1};
    }
    return {m_lsb, m_msb - m_lsb + 1};
}

std::optional<CNumber> CIntRegNode::FetchLimit(ELimit limit) const {
    const SField field = GetField(static_cast<int>(m_register.GetLength()));
    // Unsigned values from 2^63 on can only be told as negative ones, so a field of 64 bits takes those too.
    const bool hasSignBit = m_isSigned || field.bitCount == 64;
    const auto max = static_cast<std::int64_t>(field.GetMask() >> (hasSignBit ? 1 : 0));
    const std::int64_t limits[] = {hasSignBit ? -max - 1 : 0, max, 1};
    return limits[limit];
}

CNumber CIntRegNode::Fetch() const {
    const std::span<const std::uint8_t> bytes = m_register.Read();
    const SField field = GetField(static_cast<int>(bytes.size()));
    const std::uint64_t value = ToContent(bytes, m_register.IsBigEndian()) >> field.lowestBit & field.GetMask();
    const int unusedBits = m_isSigned ? 64 - field.bitCount : 0;
    return static_cast<std::int64_t>(value << unusedBits) >> unusedBits;
}

void CIntRegNode::Store(CNumber value, bool verify) {
    CheckStore(value, verify);
    const std::int64_t length = m_register.GetLength();
    const SField field = GetField(static_cast<int>(length));
    const std::uint64_t mask = field.GetMask() << field.lowestBit;
    std::uint64_t bits = static_cast<std::uint64_t>(value.As<std::int64_t>()) << field.lowestBit & mask;
    if (field.bitCount < 8 * length && IsReadable(OwnAccess())) {
        // The device may have changed the other bits since they were read.
        bits |= ToContent(m_register.Read(true), m_register.IsBigEndian()) & ~mask;
    }
    SContentBytes bytes;
    m_register.Write(FromContent(bits, length, m_register.IsBigEndian(), bytes));
}

void CIntRegNode::CheckStore(CNumber value, bool /*verify*/) const {
    // Always checked, since the device would get another value.
    CheckLimits(value.As<std::int64_t>());
}

void CFloatRegNode::Load(CElement& element) {
    CNumberFeature::Load(element);
    m_register.Load(element, *this, m_state, {4, 8});
    if (const std::optional<std::int64_t> length = element.Find<std::int64_t>("Length");
        length && !IsFloatLength(*length)) {
        element.Reject("Length");
    }
}

std::int64_t CFloatRegNode::GetLength() const {
    const std::int64_t length = m_register.GetLength();
    if (!IsFloatLength(length)) {
        Throw(Error::kBadLength, m_name, length);
    }
    return length;
}

std::optional<CNumber> CFloatRegNode::FetchLimit(ELimit limit) const {
    const double max = GetLength() == 4 ? FLT_MAX : DBL_MAX;
    const double limits[] = {-max, max, 0};
    return limits[limit];
}

CNumber CFloatRegNode::Fetch() const {
    GetLength();
    const std::span<const std::uint8_t> bytes = m_register.Read();
    const std::uint64_t content = ToContent(bytes, m_register.IsBigEndian());
    if (bytes.size() == 4) {
        return double{std::bit_cast<float>(static_cast<std::uint32_t>(content))};
    }
    return std::bit_cast<double>(content);
}

void CFloatRegNode::Store(CNumber value, bool verify) {
    CheckStore(value, verify);
    const std::int64_t length = GetLength();
    const std::uint64_t bits = length == 4 ? std::bit_cast<std::uint32_t>(static_cast<float>(value.As<double>()))
                                           : std::bit_cast<std::uint64_t>(value.As<double>());
    SContentBytes bytes;
    m_register.Write(FromContent(bits, length, m_register.IsBigEndian(), bytes));
}

void CFloatRegNode::CheckStore(CNumber value, bool /*verify*/) const {
    // Always checked, since a float of four bytes cannot hold every double.
    CheckLimits(value.As<double>());
}

}  // namespace GenApi
