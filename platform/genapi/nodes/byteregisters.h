// The nodes StringReg and Register, whose registers may hold any number of bytes.
#pragma once

#include "nodes/registerblock.h"
#include "nodes/simplenodes.h"

namespace GenApi {

/// A text up to its first zero byte. A shorter one is written with zeros after it.
class CStringRegNode final : public CStringFeature {
public:
    using CStringFeature::CStringFeature;

    void Load(CElement& element) override;
    std::int64_t FindMaxLength() const override { return m_register.GetLength(); }

private:
    EAccessMode OwnAccess() const override { return m_register.Access(); }
    gcstring FetchText() const override;
    void StoreText(const gcstring& value, bool verify) override;

    CRegisterBlock m_register;
};

class CRegisterNode final : public CNode, public IRegister {
public:
    using CNode::CNode;

    void Load(CElement& element) override;
    void Set(const std::uint8_t* buffer, std::int64_t length, bool verify) override;
    void Get(std::uint8_t* buffer, std::int64_t length, bool verify, bool ignoreCache) override;
    std::int64_t GetLength() const override;
    std::int64_t GetAddress() const override;
    gcstring ToString(bool verify, bool ignoreCache) const override;
    void FromString(const gcstring& text, bool verify) override;

private:
    EAccessMode OwnAccess() const override { return m_register.Access(); }
    std::span<const std::uint8_t> ReadBytes(std::int64_t length) const;
    void WriteBytes(std::span<const std::uint8_t> bytes);

    CRegisterBlock m_register;
};

}  // namespace GenApi
