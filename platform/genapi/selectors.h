// Selectors: features whose value decides which of several values another feature shows.
#pragma once

#include <kavrel/genapi/interfaces.h>

#include <unordered_map>

namespace GenApi {

/// Answers the reverse of INode::GetSelectedFeatures, for the streamable selectors of a map.
class CSelectorIndex {
public:
    explicit CSelectorIndex(const INodeMap& map);

    bool IsSelected(const INode& feature) const { return m_selectorsByFeature.contains(&feature); }
    /// The selectors of a feature and, before each of them, its own. A circle of selectors counts once.
    NodeList_t GetSelectors(INode& feature) const;

private:
    void AddSelectors(INode& feature, NodeList_t& visited, NodeList_t& selectors) const;

    std::unordered_map<const INode*, NodeList_t> m_selectorsByFeature;
};

/// Whether it selects features, and is an enumeration, an integer or a boolean, whose values can be listed.
bool IsSelector(INode& node);
/// The values that a selector can take at present, as texts; of an integer, no more than `maxCount`.
gcstring_vector ListSelectorValues(INode& selector, std::size_t maxCount);

}  // namespace GenApi
