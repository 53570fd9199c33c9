// The nodes Category, Boolean, String and Command.
#pragma once

#include <limits>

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
    void CheckStore(CNumber value, bool verify) const override;
    std::int64_t ToSource(CNumber value) const { return value.As<double>() != 0 ? m_onValue : m_offValue; }

    CSource m_value;
    std::int64_t m_onValue = 1;
    std::int64_t m_offValue = 0;
};

/// A node that others can link to for a text. IString, on top of FetchText and StoreText.
class CStringFeature : public CNode, public IString {
public:
    using CNode::CNode;

    gcstring GetValue(bool verify, bool ignoreCache) const override;
    void SetValue(const gcstring& value, bool verify) override;
    gcstring ToString(bool verify, bool ignoreCache) const override { return GetValue(verify, ignoreCache); }
    void FromString(const gcstring& text, bool verify) override { SetValue(text, verify); }
    std::int64_t GetMaxLength() const override;

    gcstring ReadText() const {
        RequireReadable();
        return FetchText();
    }
    void WriteText(const gcstring& value, bool verify) {
        RequireWritable();
        StoreText(value, verify);
        CheckForDeviceError();
    }
    virtual std::int64_t FindMaxLength() const = 0;

protected:
    virtual gcstring FetchText() const = 0;
    virtual void StoreText(const gcstring& value, bool verify) = 0;
};

class CStringNode final : public CStringFeature {
public:
    using CStringFeature::CStringFeature;

    void Load(CElement& element) override;
    std::int64_t FindMaxLength() const override {
        return m_source != nullptr ? m_source->FindMaxLength() : std::numeric_limits<std::int64_t>::max();
    }

private:
    EAccessMode OwnAccess() const override { return m_source != nullptr ? m_source->Access() : RW; }
    gcstring FetchText() const override { return m_source != nullptr ? m_source->ReadText() : m_value; }
    void StoreText(const gcstring& value, bool verify) override;

    /// Holds the value if it is not null.
    CStringFeature* m_source = nullptr;
    gcstring m_value;
};

/// Done once the value that it writes reads back otherwise.
class CCommandNode final : public CNode, public ICommand {
public:
    using CNode::CNode;

    void Load(CElement& element) override;
    void Execute(bool verify) override;
    bool IsDone(bool verify) override;

private:
    EAccessMode OwnAccess() const override { return m_target.Access(); }

    CSource m_target;
    CSource m_commandValue;
};

}  // namespace GenApi
