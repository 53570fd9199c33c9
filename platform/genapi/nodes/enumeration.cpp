/*
 * Maps the numbers of an enumeration to entries, which are nodes with access modes of their own.
 * Public calls open a call on the shared map state, read the number from a source and look up its
 * entry. Ordinary writes pass through Store, which insists on an available entry, while PutBack
 * goes straight to the source.
 */
#include "nodes/enumeration.h"

#include "element.h"

namespace GenApi {

std::string CEnumEntryNode::MakeName(std::string_view enumeration, std::string_view symbolic) {
    return std::string("EnumEntry_").append(enumeration).append("_").append(symbolic);
}

void CEnumEntryNode::Load(CElement& element) {
    CNode::Load(element);
    m_value = element.Get<std::int64_t>("Value");
    m_symbolic = element.FindText("Symbolic").value_or(element.GetAttribute("Name"));
    m_numericValue = element.Find<double>("NumericValue");
    m_isSelfClearing = element.GetChoice("IsSelfClearing", {"No", "Yes"}, false);
}

void CEnumerationNode::Load(CElement& element) {
    CNumberNode::Load(element);
    m_value = element.GetSource<std::int64_t>("Value");
    m_entries = element.GetEntries();
}

std::int64_t CEnumerationNode::GetIntValue(bool verify, bool ignoreCache) const {
    const CCall call(m_state, ignoreCache);
    const auto value = Read().As<std::int64_t>();
    // Looks at every entry with this value, since several may share it.
    for (const CEnumEntryNode* entry : m_entries) {
        if (entry->GetValue() == value) {
            ForgetIfSelfClearing(*entry);
        }
    }
    // Unverified, even a number that no entry has is returned.
    return verify ? GetEntry(value, true).GetValue() : value;
}

void CEnumerationNode::SetIntValue(std::int64_t value, bool verify) {
    const CWriteCall call(m_state);
    Write(value, verify);
}

void CEnumerationNode::PutBack(std::int64_t value) {
    const CWriteCall call(m_state);
    // Bypasses Write and so repeats its steps: access first, then the source, then a new call
    // number so that earlier results are not reused, and last the error nodes, which are thus read
    // afresh.
    RequireWritable();
    m_value.Write(value, false);
    ++m_state.call;
    CheckForDeviceError();
}

gcstring CEnumerationNode::ToString(bool verify, bool ignoreCache) const {
    const CCall call(m_state, ignoreCache);
    // Throws for a number without an entry even if unverified, as there is no name to return.
    const CEnumEntryNode& entry = GetEntry(Read().As<std::int64_t>(), verify);
    ForgetIfSelfClearing(entry);
    return entry.GetSymbolic();
}

void CEnumerationNode::FromString(const gcstring& text, bool verify) {
    const IEnumEntry* entry = GetEntryByName(text);
    if (entry == nullptr) {
        Throw(Error::kBadText, m_name, text);
    }
    // Only the number goes on, so Store may accept it through another available entry with the
    // same value.
    SetIntValue(entry->GetValue(), verify);
}

IEnumEntry* CEnumerationNode::GetEntryByName(const gcstring& symbolic) const {
    for (CEnumEntryNode* entry : m_entries) {
        if (entry->GetSymbolic() == symbolic) {
            return entry;
        }
    }
    return nullptr;
}

void CEnumerationNode::Store(CNumber value, bool verify) {
    // Even unverified: the device would be set to a state that it does not offer now.
    m_value.Write(GetEntry(value.As<std::int64_t>(), true).GetValue(), verify);
}

void CEnumerationNode::CheckStore(CNumber value, bool verify) const {
    m_value.CheckWrite(GetEntry(value.As<std::int64_t>(), true).GetValue(), verify);
}

void CEnumerationNode::ForgetIfSelfClearing(const CEnumEntryNode& entry) const {
    m_state.cacheEpoch += entry.IsSelfClearing() ? 1 : 0;
}

// With entries A and B both at 1 and only B available, returns B. With neither available it
// returns the last, B, or throws if availability is required.
const CEnumEntryNode& CEnumerationNode::GetEntry(std::int64_t value, bool mustBeAvailable) const {
    const CEnumEntryNode* unavailable = nullptr;
    for (const CEnumEntryNode* entry : m_entries) {
        if (entry->GetValue() != value) {
            continue;
        }
        if (IsAvailable(entry->Access())) {
            return *entry;
        }
        unavailable = entry;
    }
    if (unavailable == nullptr) {
        Throw(Error::kNoSuchEntry, m_name, value);
    }
    if (mustBeAvailable) {
        Throw(Error::kEntryNotAvailable, unavailable->GetSymbolic(), m_name);
    }
    return *unavailable;
}

}  // namespace GenApi
