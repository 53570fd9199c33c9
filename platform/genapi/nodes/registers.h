// The nodes Port, IntReg and the entries of a StructReg.
#pragma once

#include "nodes/numbers.h"

namespace GenApi {

/// Not available until a device is connected.
class CPortNode final : public CNode {
public:
    using CNode::CNode;

    void Connect(IPort* device) { m_device = device; }
    /// There is one while the port is available.
    IPort& GetDevice() const { return *m_device; }

private:
    EAccessMode OwnAccess() const override { return m_device != nullptr ? m_device->GetAccessMode() : NA; }

    IPort* m_device = nullptr;
};

/// An integer in a register of up to eight bytes, or in some of its bits.
class CRegisterNode final : public CNumericFeature<std::int64_t> {
public:
    using CNumericFeature::CNumericFeature;

    void Load(CElement& element) override;
    std::optional<CNumber> FindLimit(ELimit limit) const override;

private:
    void LoadBitField(CElement& element);

    EAccessMode OwnAccess() const override { return Restrict(m_port->Access(), m_accessMode); }
    CNumber Fetch() const override;
    void Store(CNumber value, bool verify) override;

    std::uint64_t ReadRegister() const;
    void WriteRegister(std::uint64_t content);
    /// Where the bits of the register's byte at this offset lie in its content.
    int GetByteShift(int offset) const { return 8 * (m_isBigEndian ? m_length - 1 - offset : offset); }
    std::uint64_t GetFieldMask() const { return ~std::uint64_t{0} >> (64 - m_bitCount); }

    const CPortNode* m_port = nullptr;
    std::int64_t m_address = 0;
    int m_length = 0;
    EAccessMode m_accessMode = RO;
    bool m_isBigEndian = false;
    bool m_isSigned = false;
    bool m_isCached = true;
    int m_lowestBit = 0;
    int m_bitCount = 0;
    CMemo<std::uint64_t> m_content;
};

}  // namespace GenApi
