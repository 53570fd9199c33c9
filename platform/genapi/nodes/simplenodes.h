// The nodes Category, Boolean, String and Command.
#pragma once

#include "nodes/node.h"

namespace GenApi {

class CCategoryNode final : public CNode, public ICategory {
public:
    using CNode::CNode;

    void Load(CElement& element) override;
    void GetFeatures(NodeList_t& features) const override { features = m_features; }

private:
    NodeList_t m_features;
};

/// To other nodes it is 1 or 0, whatever numbers stand for these in its source.
class CBooleanNode final : public CNumberNode, public IBoolean {
public:
    using CNumberNode::CNumberNode;

    void Load(CElement& element) override;
    bool GetValue(bool verify, bool ignoreCache) const override;
    void SetValue(bool value, bool verify) override;
    gcstring ToString(bool verify, bool ignoreCache) const override {
        return GetValue(verify, ignoreCache) ? "1" : "0";
    }
    void FromString(const gcstring& text, bool verify) override { SetValue(ParseValue<bool>(m_name, text), verify); }

private:
    EAccessMode OwnAccess() const override { return m_value.Access(); }
    CNumber Fetch() const override;
    void Store(CNumber value, bool verify) override;

    CSource m_value;
    std::int64_t m_onValue = 1;
    std::int64_t m_offValue = 0;
};

class CStringNode final : public CNode, public IString {
public:
    using CNode::CNode;

    void Load(CElement& element) override;
    gcstring GetValue(bool verify, bool ignoreCache) const override;
    void SetValue(const gcstring& value, bool verify) override;
    gcstring ToString(bool verify, bool ignoreCache) const override { return GetValue(verify, ignoreCache); }
    void FromString(const gcstring& text, bool verify) override { SetValue(text, verify); }

private:
    EAccessMode OwnAccess() const override { return m_source != nullptr ? m_source->Access() : RW; }

    /// Holds the value if it is not null.
    CStringNode* m_source = nullptr;
    gcstring m_value;
};

class CCommandNode final : public CNode, public ICommand {
public:
    using CNode::CNode;

    void Load(CElement& element) override;
    void Execute(bool verify) override;

private:
    EAccessMode OwnAccess() const override { return m_target.Access(); }

    CSource m_target;
    CSource m_commandValue;
};

}  // namespace GenApi
