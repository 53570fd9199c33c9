#pragma once

#include <unordered_map>
#include <vector>

#include "place.h"

namespace GenApi {

class CNode;

/// Makes sure that following links comes to an end, and soon enough for the stack of any thread.
class CLinkCheck {
public:
    /// `place` is where the node is described.
    void Add(const CNode& node, std::vector<const CNode*> dependencies, SPlace place);
    /// Throws if a circle or too long a chain starts at this node. All nodes must have been added.
    void Check(const CNode& node) { MeasureChain(node, 0); }

private:
    static constexpr int kMaxChainLength = 64;

    struct SVisit {
        std::vector<const CNode*> dependencies;
        SPlace place;
        /// The links in the longest chain from here, once that is known.
        int chainLength = -1;
        bool isOnPath = false;
    };

    int MeasureChain(const CNode& node, int linksBefore);

    std::unordered_map<const CNode*, SVisit> m_visits;
};

}  // namespace GenApi
