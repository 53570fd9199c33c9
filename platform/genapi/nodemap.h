/*
 * Owns the nodes of one description together with the lock and clocks that they share, and serves
 * lookups by name or in order of adding.
 */
#pragma once

#include <map>
#include <memory>

#include "nodes/node.h"

namespace GenApi {

class CNodeMap final : public INodeMap, public IDestroy {
public:
    CNodeMap(gcstring deviceName, gcstring vendorName, gcstring modelName);

    SMapState& GetState() { return m_state; }
    /// Null if the map has a node of that name already.
    CNode* Add(std::unique_ptr<CNode> node);
    CNode* Find(const gcstring& name) const;

    INode* GetNode(const gcstring& name) const override { return Find(name); }
    void GetNodes(NodeList_t& nodes) const override { nodes = m_nodesInOrder; }
    CLock& GetLock() const override { return m_state.lock; }
    void InvalidateNodes() const override;
    bool Connect(IPort* port, const gcstring& portName) const override;
    gcstring GetDeviceName() const override { return m_deviceName; }
    gcstring GetVendorName() const override { return m_vendorName; }
    gcstring GetModelName() const override { return m_modelName; }

    // The map must have been made with new, and no node pointer taken from it may be used
    // afterwards.
    void Destroy() noexcept override { delete this; }

private:
    gcstring m_deviceName;
    gcstring m_vendorName;
    gcstring m_modelName;
    // Mutable because const calls also lock and tick the clocks. Declared before the nodes, which
    // refer to it, so that it is destroyed after them.
    mutable SMapState m_state;
    std::map<gcstring, std::unique_ptr<CNode>> m_nodes;
    NodeList_t m_nodesInOrder;
};

}  // namespace GenApi
