#include "nodes/registers.h"

#include "element.h"

namespace GenApi {
namespace {

constexpr int kMaxLength = 8;

enum ECaching { NoCache, WriteThrough, WriteAround };

}  // namespace

void CRegisterNode::Load(CElement& element) {
    CNumericFeature::Load(element);
    m_port = element.GetLink<CPortNode>("pPort");
    m_address = element.Get<std::int64_t>("Address");
    m_length = element.GetInRange("Length", 1, kMaxLength);
    m_accessMode = element.GetAccessMode("AccessMode", RO);
    m_isBigEndian = element.GetChoice("Endianess", {"LittleEndian", "BigEndian"}, false);
    m_isSigned = element.GetChoice("Sign", {"Unsigned", "Signed"}, false);
    m_isCached = element.GetChoice("Cachable", {"NoCache", "WriteThrough", "WriteAround"}, WriteThrough) != NoCache &&
                 element.GetOptions().cacheRegisters;
    m_bitCount = 8 * m_length;
    if (element.IsStructEntry()) {
        LoadBitField(element);
    }
}

void CRegisterNode::LoadBitField(CElement& element) {
    const int lastBit = 8 * m_length - 1;
    const bool isSingleBit = element.FindText("Bit").has_value();
    const int lsb = element.GetInRange(isSingleBit ? "Bit" : "LSB", 0, lastBit);
    // The bits of a big-endian register are numbered from the top.
    m_lowestBit = m_isBigEndian ? lastBit - lsb : lsb;
    if (isSingleBit) {
        m_bitCount = 1;
    } else if (m_isBigEndian) {
        m_bitCount = lsb - element.GetInRange("MSB", 0, lsb) + 1;
    } else {
        m_bitCount = element.GetInRange("MSB", lsb, lastBit) - lsb + 1;
    }
}

std::optional<CNumber> CRegisterNode::FindLimit(ELimit limit) const {
    // Unsigned values from 2^63 on can only be told as negative ones, so a field of 64 bits takes those too.
    const bool hasSignBit = m_isSigned || m_bitCount == 64;
    const auto max = static_cast<std::int64_t>(GetFieldMask() >> (hasSignBit ? 1 : 0));
    const std::int64_t limits[] = {hasSignBit ? -max - 1 : 0, max, 1};
    return limits[limit];
}

CNumber CRegisterNode::Fetch() const {
    const std::uint64_t content =
        m_content.Get(m_isCached ? m_state.cacheEpoch : m_state.call, [this] { return ReadRegister(); });
    const std::uint64_t field = content >> m_lowestBit & GetFieldMask();
    const int unusedBits = m_isSigned ? 64 - m_bitCount : 0;
    return static_cast<std::int64_t>(field << unusedBits) >> unusedBits;
}

void CRegisterNode::Store(CNumber value, bool /*verify*/) {
    // Always checked, since the device would get another value.
    CheckLimits(value.As<std::int64_t>());
    const std::uint64_t mask = GetFieldMask() << m_lowestBit;
    const std::uint64_t field = static_cast<std::uint64_t>(value.As<std::int64_t>()) << m_lowestBit & mask;
    const bool keepsOtherBits = m_bitCount < 8 * m_length && IsReadable(OwnAccess());
    WriteRegister(keepsOtherBits ? (ReadRegister() & ~mask) | field : field);
}

std::uint64_t CRegisterNode::ReadRegister() const {
    std::uint8_t bytes[kMaxLength] = {};
    m_port->GetDevice().Read(bytes, m_address, m_length);
    std::uint64_t content = 0;
    for (int i = 0; i < m_length; ++i) {
        content |= std::uint64_t{bytes[i]} << GetByteShift(i);
    }
    return content;
}

void CRegisterNode::WriteRegister(std::uint64_t content) {
    std::uint8_t bytes[kMaxLength] = {};
    for (int i = 0; i < m_length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(content >> GetByteShift(i));
    }
    m_port->GetDevice().Write(bytes, m_address, m_length);
}

}  // namespace GenApi
