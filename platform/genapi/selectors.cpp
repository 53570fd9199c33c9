#include "selectors.h"

#include <kavrel/genapi/pointer.h>

#include <algorithm>

#include "errors.h"
#include "number.h"

namespace GenApi {
namespace {

/// Bounds the recursion over the selectors of one feature.
constexpr std::size_t kMaxSelectors = 32;

gcstring_vector ListEntries(const IEnumeration& enumeration) {
    NodeList_t entries;
    enumeration.GetEntries(entries);
    gcstring_vector values;
    for (const CEnumEntryPtr entry : entries) {
        if (IsAvailable(entry)) {
            values.push_back(entry->GetSymbolic());
        }
    }
    return values;
}

/// Those that it lists, or else its steps from the minimum to the maximum.
gcstring_vector ListSteps(const IInteger& integer, std::size_t maxCount) {
    const std::vector<std::int64_t> listed = integer.GetValidValues();
    gcstring_vector values;
    for (std::size_t i = 0; i < listed.size() && values.size() < maxCount; ++i) {
        values.emplace_back(Format(listed[i]));
    }
    if (!listed.empty()) {
        return values;
    }
    const std::int64_t max = integer.GetMax();
    const std::int64_t increment = std::max<std::int64_t>(integer.GetInc(), 1);
    for (std::int64_t value = integer.GetMin(); value <= max && values.size() < maxCount;) {
        values.emplace_back(Format(value));
        if (__builtin_add_overflow(value, increment, &value)) {
            break;
        }
    }
    return values;
}

}  // namespace

CSelectorIndex::CSelectorIndex(const INodeMap& map) {
    NodeList_t nodes;
    map.GetNodes(nodes);
    for (INode* node : nodes) {
        NodeList_t selected;
        if (node->IsStreamable() && IsSelector(*node)) {
            node->GetSelectedFeatures(selected);
        }
        for (const INode* feature : selected) {
            m_selectorsByFeature[feature].push_back(node);
        }
    }
}

NodeList_t CSelectorIndex::GetSelectors(INode& feature) const {
    NodeList_t visited{&feature};
    NodeList_t selectors;
    AddSelectors(feature, visited, selectors);
    return selectors;
}

void CSelectorIndex::AddSelectors(INode& feature, NodeList_t& visited, NodeList_t& selectors) const {
    const auto found = m_selectorsByFeature.find(&feature);
    if (found == m_selectorsByFeature.end()) {
        return;
    }
    for (INode* selector : found->second) {
        if (std::find(visited.begin(), visited.end(), selector) != visited.end()) {
            continue;
        }
        if (visited.size() > kMaxSelectors) {
            Throw(Error::kTooManySelectors, visited.front()->GetName(), kMaxSelectors);
        }
        visited.push_back(selector);
        AddSelectors(*selector, visited, selectors);
        selectors.push_back(selector);
    }
}

bool IsSelector(INode& node) {
    NodeList_t selected;
    node.GetSelectedFeatures(selected);
    return !selected.empty() &&
           (CEnumerationPtr(&node).IsValid() || CIntegerPtr(&node).IsValid() || CBooleanPtr(&node).IsValid());
}

gcstring_vector ListSelectorValues(INode& selector, std::size_t maxCount) {
    if (const CIntegerPtr integer = &selector) {
        return ListSteps(*integer, maxCount);
    }
    if (const CEnumerationPtr enumeration = &selector) {
        return ListEntries(*enumeration);
    }
    return {"0", "1"};
}

}  // namespace GenApi
