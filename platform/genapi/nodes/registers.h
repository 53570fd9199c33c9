// The nodes Port, IntReg, MaskedIntReg, FloatReg and the entries of a StructReg.
#pragma once

#include <array>

#include "nodes/numbers.h"
#include "nodes/registerblock.h"

namespace GenApi {

/// Not available until a device is connected. Through it, a caller reads and writes as the registers do.
class CPortNode final : public CNode, public IPort {
public:
    using CNode::CNode;

    void Load(CElement& element) override;
    void Connect(IPort* device) { m_device = device; }
    void Read(void* buffer, std::int64_t address, std::int64_t length) override;
    void Write(const void* buffer, std::int64_t address, std::int64_t length) override;

    /// For use within a call, while the port is available.
    void ReadDevice(void* buffer, std::int64_t address, std::int64_t length) const;
    void WriteDevice(const void* buffer, std::int64_t address, std::int64_t length) const;

private:
    EAccessMode OwnAccess() const override { return m_device != nullptr ? m_device->GetAccessMode() : NA; }

    IPort* m_device = nullptr;
    bool m_swapsBytes = false;
};

/// An integer in a register of up to eight bytes, or in some of its bits.
class CIntRegNode final : public CNumericFeature<std::int64_t> {
public:
    using CNumericFeature::CNumericFeature;

    void Load(CElement& element) override;

private:
    /// Where the value lies in the content of the register.
    struct SField {
        int lowestBit;
        int bitCount;
        std::uint64_t GetMask() const { return ~std::uint64_t{0} >> (64 - bitCount); }
    };

    void LoadBitField(CElement& element);
    SField GetField(int length) const;

    EAccessMode OwnAccess() const override { return m_register.Access(); }
    CNumber Fetch() const override;
    std::optional<CNumber> FetchLimit(ELimit limit) const override;
    void Store(CNumber value, bool verify) override;
    void CheckStore(CNumber value, bool verify) const override;

    CRegisterBlock m_register;
    bool m_isSigned = false;
    bool m_isMasked = false;
    /// The bits as the description numbers them.
    int m_lsb = 0;
    int m_msb = 0;
};

class CFloatRegNode final : public CNumberFeature<double> {
public:
    using CNumberFeature::CNumberFeature;

    void Load(CElement& element) override;

private:
    EAccessMode OwnAccess() const override { return m_register.Access(); }
    CNumber Fetch() const override;
    std::optional<CNumber> FetchLimit(ELimit limit) const override;
    void Store(CNumber value, bool verify) override;
    void CheckStore(CNumber value, bool verify) const override;
    std::int64_t GetLength() const;

    CRegisterBlock m_register;
};

/// The content of a register of up to eight bytes.
std::uint64_t ToContent(std::span<const std::uint8_t> bytes, bool isBigEndian);
using SContentBytes = std::array<std::uint8_t, 8>;
/// The `length` bytes of a register that holds `content`. They lie in `bytes`.
std::span<const std::uint8_t> FromContent(std::uint64_t content, std::size_t length, bool isBigEndian,
                                          SContentBytes& bytes);

}  // namespace GenApi
