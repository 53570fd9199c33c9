#pragma once

#include "nodes/node.h"

namespace GenApi {

class CEnumEntryNode final : public CNode, public IEnumEntry {
public:
    using CNode::CNode;

    /// The name of an entry's node. Its symbolic name alone could be that of another node.
    static std::string MakeName(std::string_view enumeration, std::string_view symbolic);

    void Load(CElement& element) override;
    std::int64_t GetValue() const override { return m_value; }
    gcstring GetSymbolic() const override { return m_symbolic; }
    double GetNumericValue() const override { return m_numericValue.value_or(static_cast<double>(m_value)); }
    bool IsSelfClearing() const override { return m_isSelfClearing; }

private:
    std::int64_t m_value = 0;
    gcstring m_symbolic;
    std::optional<double> m_numericValue;
    bool m_isSelfClearing = false;
};

class CEnumerationNode final : public CNumberNode, public IEnumeration {
public:
    using CNumberNode::CNumberNode;

    void Load(CElement& element) override;

    std::int64_t GetIntValue(bool verify, bool ignoreCache) const override;
    void SetIntValue(std::int64_t value, bool verify) override;
    gcstring ToString(bool verify, bool ignoreCache) const override;
    void FromString(const gcstring& text, bool verify) override;
    void GetEntries(NodeList_t& entries) const override { entries.assign(m_entries.begin(), m_entries.end()); }
    IEnumEntry* GetEntryByName(const gcstring& symbolic) const override;
    /// Writes a value that was read from it, unverified, even one whose entry is not available now: the device was in
    /// that state, and a caller that changed it only for a while must be able to leave it so.
    void PutBack(std::int64_t value);

private:
    EAccessMode OwnAccess() const override { return m_value.Access(); }
    CNumber Fetch() const override { return m_value.Read().As<std::int64_t>(); }
    void Store(CNumber value, bool verify) override;
    void CheckStore(CNumber value, bool verify) const override;

    /// Entries may share a value; an available one is then preferred.
    const CEnumEntryNode& GetEntry(std::int64_t value, bool mustBeAvailable) const;
    /// The device leaves a self-clearing entry by itself, so what was read of it must not be kept.
    void ForgetIfSelfClearing(const CEnumEntryNode& entry) const;

    CSource m_value;
    std::vector<CEnumEntryNode*> m_entries;
};

}  // namespace GenApi
