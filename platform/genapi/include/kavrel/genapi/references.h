// Objects that stand for a feature, so that a class can have it as a member before its node map exists.
//
// A reference passes every call on to the node that it is bound to, and throws AccessException while there is none.
#pragma once

#include <kavrel/genapi/interfaces.h>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace GenApi {

namespace Detail {
[[noreturn]] KAVREL_API void ThrowUnboundReference();
[[noreturn]] KAVREL_API void ThrowUnboundEntry(const gcstring& entry);
}  // namespace Detail

/// An enumeration whose entries are the values of a C++ enumeration.
template <class Enum>
class IEnumerationT : public virtual IEnumeration {
public:
    virtual Enum GetValue(bool verify = false, bool ignoreCache = false) const = 0;
    virtual void SetValue(Enum value, bool verify = true) = 0;

    IEnumerationT& operator=(Enum value) {
        SetValue(value);
        return *this;
    }
};

/// What all references share. It is an `Interface`, and stands for a node that is a `Target`.
template <class Interface, class Target = Interface>
class CValueRefT : public Interface {
public:
    /// Null, or a node of another kind, leaves the reference unbound.
    void SetReference(IBase* node) { m_target = dynamic_cast<Target*>(node); }

    EAccessMode GetAccessMode() const override { return GetTarget().GetAccessMode(); }
    INode* GetNode() override { return GetTarget().GetNode(); }
    gcstring ToString(bool verify = false, bool ignoreCache = false) const override {
        return GetTarget().ToString(verify, ignoreCache);
    }
    void FromString(const gcstring& text, bool verify = true) override { GetTarget().FromString(text, verify); }

protected:
    Target& GetTarget() const {
        if (m_target == nullptr) {
            Detail::ThrowUnboundReference();
        }
        return *m_target;
    }

private:
    Target* m_target = nullptr;
};

template <class Interface, class Value>
class CNumberRefT : public CValueRefT<Interface> {
public:
    using Interface::operator=;

    Value GetValue(bool verify = false, bool ignoreCache = false) const override {
        return this->GetTarget().GetValue(verify, ignoreCache);
    }
    void SetValue(Value value, bool verify = true) override { this->GetTarget().SetValue(value, verify); }
    Value GetMin() const override { return this->GetTarget().GetMin(); }
    Value GetMax() const override { return this->GetTarget().GetMax(); }
    Value GetInc() const override { return this->GetTarget().GetInc(); }
    gcstring GetUnit() const override { return this->GetTarget().GetUnit(); }
};

template <class Interface>
class CIntegerRefT : public CNumberRefT<Interface, std::int64_t> {
public:
    using Interface::operator=;

    std::vector<std::int64_t> GetValidValues() const override { return this->GetTarget().GetValidValues(); }
};

template <class Interface>
using CFloatRefT = CNumberRefT<Interface, double>;

template <class Enum>
class CEnumerationTRef : public CValueRefT<IEnumerationT<Enum>, IEnumeration> {
public:
    using IEnumerationT<Enum>::operator=;

    /// `entries` are the symbolic names for the values 0, 1, 2 and so on of `Enum`.
    void SetReference(IBase* node, gcstring_vector entries) {
        CValueRefT<IEnumerationT<Enum>, IEnumeration>::SetReference(node);
        m_entries = std::move(entries);
    }

    Enum GetValue(bool verify = false, bool ignoreCache = false) const override {
        const gcstring symbolic = this->ToString(verify, ignoreCache);
        const auto entry = std::find(m_entries.begin(), m_entries.end(), symbolic);
        if (entry == m_entries.end()) {
            Detail::ThrowUnboundEntry(symbolic);
        }
        return static_cast<Enum>(entry - m_entries.begin());
    }

    void SetValue(Enum value, bool verify = true) override {
        IEnumeration& target = this->GetTarget();
        const auto index = static_cast<std::size_t>(value);
        if (index >= m_entries.size()) {
            Detail::ThrowUnboundEntry(std::to_string(static_cast<std::int64_t>(value)));
        }
        target.FromString(m_entries[index], verify);
    }

    std::int64_t GetIntValue(bool verify = false, bool ignoreCache = false) const override {
        return this->GetTarget().GetIntValue(verify, ignoreCache);
    }
    void SetIntValue(std::int64_t value, bool verify = true) override { this->GetTarget().SetIntValue(value, verify); }
    void GetEntries(NodeList_t& entries) const override { this->GetTarget().GetEntries(entries); }
    IEnumEntry* GetEntryByName(const gcstring& symbolic) const override {
        return this->GetTarget().GetEntryByName(symbolic);
    }

private:
    gcstring_vector m_entries;
};

}  // namespace GenApi
