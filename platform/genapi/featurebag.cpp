#include <kavrel/genapi/featurebag.h>

#include <kavrel/genapi/pointer.h>

#include <algorithm>
#include <span>
#include <unordered_set>
#include <utility>

#include "errors.h"
#include "nodes/enumeration.h"
#include "number.h"
#include "selectors.h"

namespace GenApi {
namespace {

using Entries = std::vector<CFeatureBag::SEntry>;

// Numbers and truth values are turned into text here, since a node's own text may round them or follow the locale.

gcstring ReadText(INode& node) {
    if (const CFloatPtr real = &node) {
        return Format(real->GetValue());
    }
    if (const CIntegerPtr integer = &node) {
        return Format(integer->GetValue());
    }
    if (const CBooleanPtr boolean = &node) {
        return boolean->GetValue() ? "1" : "0";
    }
    return CValuePtr(&node)->ToString();
}

void WriteText(INode& node, const gcstring& text, bool verify) {
    if (const CFloatPtr real = &node) {
        real->SetValue(ParseValue<double>(node.GetName(), text), verify);
    } else if (const CIntegerPtr integer = &node) {
        integer->SetValue(ParseValue<std::int64_t>(node.GetName(), text), verify);
    } else if (const CBooleanPtr boolean = &node) {
        boolean->SetValue(ParseValue<bool>(node.GetName(), text), verify);
    } else {
        CValuePtr(&node)->FromString(text, verify);
    }
}

bool IsStorable(INode& node) {
    return CValuePtr(&node).IsValid() && node.GetAccessMode() == RW;
}

bool Contains(const gcstring_vector& texts, const gcstring& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

/// Whether a load could write the value back. An enumeration may show an entry that is not available.
bool IsLoadable(INode& node, const gcstring& text) {
    const CEnumerationPtr enumeration = &node;
    return !enumeration.IsValid() || IsAvailable(CEnumEntryPtr(enumeration->GetEntryByName(text)));
}

/// Our own enumeration takes back an entry that is not available, which a write would refuse.
void Restore(INode& selector, const gcstring& text) {
    auto* const enumeration = dynamic_cast<CEnumerationNode*>(&selector);
    const IEnumEntry* const entry = enumeration != nullptr ? enumeration->GetEntryByName(text) : nullptr;
    if (entry != nullptr) {
        enumeration->PutBack(entry->GetValue());
    } else {
        WriteText(selector, text, false);
    }
}

/// Remembers the values of selectors. They are put back at the latest when it goes.
class CSelection {
public:
    explicit CSelection(const NodeList_t& selectors) {
        for (INode* selector : selectors) {
            if (IsStorable(*selector)) {
                m_values.emplace_back(selector, ReadText(*selector));
            }
        }
    }
    CSelection(const CSelection&) = delete;
    CSelection& operator=(const CSelection&) = delete;

    ~CSelection() {
        try {
            PutBack();
        } catch (const std::exception&) {
            // Only reached after another failure, which is the one to report.
        }
    }

    /// Returns the entries that do the same in a load.
    Entries PutBack() {
        Entries entries;
        for (const auto& [selector, value] : std::exchange(m_values, {})) {
            if (ReadText(*selector) != value) {
                Restore(*selector, value);
            }
            if (IsLoadable(*selector, value)) {
                entries.push_back({selector->GetName(), value});
            }
        }
        return entries;
    }

private:
    std::vector<std::pair<INode*, gcstring>> m_values;
};

class CBagStorer {
public:
    explicit CBagStorer(const INodeMap& map) : m_selectors(map) {}

    void Store(INode& feature) {
        const NodeList_t selectors = m_selectors.GetSelectors(feature);
        const std::size_t sizeBefore = m_entries.size();
        CSelection former(selectors);
        StoreForEach(selectors, feature);
        const Entries reselection = former.PutBack();
        if (m_entries.size() != sizeBefore) {
            m_entries.insert(m_entries.end(), reselection.begin(), reselection.end());
        }
    }

    Entries& GetEntries() { return m_entries; }

private:
    /// Ends the walk over a selector without limits.
    static constexpr std::size_t kMaxSelections = 1 << 20;

    void StoreForEach(std::span<INode* const> selectors, INode& feature) {
        if (selectors.empty()) {
            StoreValue(feature);
            return;
        }
        INode& selector = *selectors.front();
        const gcstring_vector values = TakeValues(selector);
        if (values.empty()) {
            StoreForEach(selectors.subspan(1), feature);
            return;
        }
        const gcstring former = ReadText(selector);
        for (const gcstring& value : values) {
            Select(selector, value);
            const std::size_t sizeBefore = m_entries.size();
            StoreForEach(selectors.subspan(1), feature);
            if (m_entries.size() == sizeBefore) {
                m_entries.pop_back();
            }
        }
        // An inner selector may have a value of its own for each value of an outer one.
        if (m_selectors.IsSelected(selector) && Contains(values, former)) {
            Select(selector, former);
        }
    }

    void StoreValue(INode& feature) {
        if (!IsStorable(feature)) {
            return;
        }
        gcstring value = ReadText(feature);
        // An inner selector may still show a value that is valid only for another selection. That would not load.
        const bool isInnerSelector = m_selectors.IsSelected(feature) && IsSelector(feature);
        if (isInnerSelector ? Contains(TakeValues(feature), value) : IsLoadable(feature, value)) {
            m_entries.push_back({feature.GetName(), std::move(value)});
        }
    }

    void Select(INode& selector, const gcstring& value) {
        WriteText(selector, value, true);
        m_entries.push_back({selector.GetName(), value});
    }

    gcstring_vector TakeValues(INode& selector) {
        if (!IsStorable(selector)) {
            return {};
        }
        gcstring_vector values = ListSelectorValues(selector, m_selectionsLeft + 1);
        if (values.size() > m_selectionsLeft) {
            Throw(Error::kTooManySelections, selector.GetName());
        }
        m_selectionsLeft -= values.size();
        return values;
    }

    CSelectorIndex m_selectors;
    Entries m_entries;
    std::size_t m_selectionsLeft = kMaxSelections;
};

class CBagLoader {
public:
    CBagLoader(const INodeMap& map, bool verify) : m_map(map), m_selectors(map), m_verify(verify) {}

    /// Returns why the entry failed, if it did.
    std::optional<std::string> Load(const CFeatureBag::SEntry& entry) {
        // A line without a tab runs on into the next name. That is damage, not a feature of some other camera.
        if (entry.name.str().find('\n') != std::string::npos) {
            return "A line has no tab between name and value.";
        }
        INode* node = m_map.GetNode(entry.name);
        if (!CValuePtr(node).IsValid()) {
            return PassOver("There is no such feature.");
        }
        m_unwritten.insert(node);
        try {
            return Write(*node, entry.value);
        } catch (const GenICam::GenericException& error) {
            return error.GetDescription();
        } catch (const std::exception& error) {
            return error.what();
        }
    }

private:
    std::optional<std::string> Write(INode& node, const gcstring& value) {
        // The value would otherwise replace the one that belongs to another selection.
        for (const INode* selector : m_selectors.GetSelectors(node)) {
            if (m_unwritten.contains(selector)) {
                return PassOver("Its selector " + selector->GetName().str() + " has not been set.");
            }
        }
        if (!IsWritable(&node)) {
            return PassOver("The feature is not writable.");
        }
        WriteText(node, value, m_verify);
        m_unwritten.erase(&node);
        return std::nullopt;
    }

    std::optional<std::string> PassOver(const std::string& reason) const {
        return m_verify ? std::optional(reason) : std::nullopt;
    }

    const INodeMap& m_map;
    CSelectorIndex m_selectors;
    bool m_verify;
    /// The nodes whose latest entry was not written.
    std::unordered_set<const INode*> m_unwritten;
};

const INodeMap& Require(const INodeMap* map) {
    if (map == nullptr) {
        Throw(Error::kNoNodeMap);
    }
    return *map;
}

gcstring Describe(const INodeMap& map) {
    return map.GetModelName().empty() ? "" : "Device = " + map.GetVendorName() + " " + map.GetModelName();
}

}  // namespace

std::int64_t CFeatureBag::StoreToBag(INodeMap* nodeMap, int maxEntries, const gcstring_vector* featureFilter) {
    const INodeMap& map = Require(nodeMap);
    const AutoLock lock(map.GetLock());
    CBagStorer storer(map);
    const auto isWanted = [&](const gcstring& name) {
        return (maxEntries < 0 || std::ssize(storer.GetEntries()) < maxEntries) &&
               (featureFilter == nullptr || Contains(*featureFilter, name));
    };
    NodeList_t nodes;
    map.GetNodes(nodes);
    for (INode* node : nodes) {
        if (node->IsStreamable() && isWanted(node->GetName())) {
            storer.Store(*node);
        }
    }
    m_info = Describe(map);
    m_entries = std::move(storer.GetEntries());
    return std::ssize(m_entries);
}

bool CFeatureBag::LoadFromBag(INodeMap* nodeMap, bool verify, gcstring_vector* errors) const {
    const INodeMap& map = Require(nodeMap);
    const AutoLock lock(map.GetLock());
    CBagLoader loader(map, verify);
    bool succeeded = true;
    for (const SEntry& entry : m_entries) {
        const std::optional<std::string> failure = loader.Load(entry);
        if (failure && errors != nullptr) {
            errors->push_back(entry.name + ": " + *failure);
        }
        succeeded = succeeded && !failure;
    }
    return succeeded;
}

}  // namespace GenApi
