/*
 * Walks links depth-first to measure the longest chain from a node, and keeps each length so that
 * a node shared by many is walked once.
 */
#include "linkcheck.h"

#include <algorithm>

#include "nodes/node.h"

namespace GenApi {

void CLinkCheck::Add(const CNode& node, std::vector<const CNode*> dependencies, SPlace place) {
    SVisit& visit = m_visits[&node];
    visit.dependencies = std::move(dependencies);
    visit.place = place;
}

int CLinkCheck::MeasureChain(const CNode& node, int linksBefore) {
    SVisit& visit = m_visits.at(&node);
    // A length known from an earlier walk counts too: a node of length 40 reached after 30 links
    // makes 70, above 64, and throws.
    if (linksBefore + std::max(visit.chainLength, 0) > kMaxChainLength) {
        Throw(Error::kLinksTooDeep, node.GetName(), visit.place.GetLine(), kMaxChainLength);
    }
    if (visit.chainLength >= 0) {
        return visit.chainLength;
    }
    visit.isOnPath = true;
    int length = 0;
    for (const CNode* dependency : visit.dependencies) {
        if (m_visits.at(dependency).isOnPath) {
            Throw(Error::kCircularLink, node.GetName(), visit.place.GetLine(), dependency->GetName());
        }
        length = std::max(length, 1 + MeasureChain(*dependency, linksBefore + 1));
    }
    visit.isOnPath = false;
    visit.chainLength = length;
    return length;
}

}  // namespace GenApi
