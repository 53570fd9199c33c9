/*
 * Keeps the nodes by name and in the order in which they were added, and wraps changes from
 * outside in a write scope.
 */
#include "nodemap.h"

#include "nodes/registers.h"

namespace GenApi {

CNodeMap::CNodeMap(gcstring deviceName, gcstring vendorName, gcstring modelName)
    : m_deviceName(std::move(deviceName)), m_vendorName(std::move(vendorName)), m_modelName(std::move(modelName)) {}

CNode* CNodeMap::Add(std::unique_ptr<CNode> node) {
    // A new name gets an empty slot here. A filled one means a duplicate: the first node stays and
    // the new one is destroyed.
    std::unique_ptr<CNode>& place = m_nodes[node->GetName()];
    if (place != nullptr) {
        return nullptr;
    }
    place = std::move(node);
    m_nodesInOrder.push_back(place.get());
    return place.get();
}

CNode* CNodeMap::Find(const gcstring& name) const {
    const auto found = m_nodes.find(name);
    return found != m_nodes.end() ? found->second.get() : nullptr;
}

void CNodeMap::InvalidateNodes() const {
    // The end of this scope does the work, by advancing cacheEpoch.
    const CWriteCall call(m_state);
}

bool CNodeMap::Connect(IPort* port, const gcstring& portName) const {
    auto* node = dynamic_cast<CPortNode*>(Find(portName));
    if (node == nullptr) {
        return false;
    }
    const CWriteCall call(m_state);
    node->Connect(port);
    return true;
}

}  // namespace GenApi
