#pragma once

#include <kavrel/genapi/pointer.h>
#include <kavrel/internal/errors.h>

#include <atomic>

namespace Kavrel {

/// Owns a node map. The map may be missing; every use then throws RuntimeException.
///
/// A subclass names the nodes that it reads:
///     CLazyNodePtr<GenApi::IInteger> WidthValue{*this, "WidthValue"};
class CKavrelPowerNodeMapPtr {
public:
    explicit CKavrelPowerNodeMapPtr(GenApi::INodeMap* nodeMap) : m_nodeMap(nodeMap) {}
    CKavrelPowerNodeMapPtr(const CKavrelPowerNodeMapPtr&) = delete;
    CKavrelPowerNodeMapPtr& operator=(const CKavrelPowerNodeMapPtr&) = delete;

    virtual ~CKavrelPowerNodeMapPtr() {
        if (auto* owned = dynamic_cast<GenApi::IDestroy*>(m_nodeMap)) {
            owned->Destroy();
        }
    }

    /// Never null.
    GenApi::INodeMap* GetNodeMap() const { return Require(InternalError::kNoNodeMap); }
    GenApi::INodeMap* operator->() const { return GetNodeMap(); }
    GenICam::CLock& GetLock() const { return Require(InternalError::kNoNodeMapToLock)->GetLock(); }

private:
    GenApi::INodeMap* Require(const GenICam::RuntimeError& error) const {
        if (m_nodeMap == nullptr) {
            Throw(error);
        }
        return m_nodeMap;
    }

    GenApi::INodeMap* m_nodeMap;
};

/// A node that is looked up at its first use, from any thread, and then kept. It is never null: a use throws
/// LogicalErrorException if the node is missing or of another kind.
template <class Interface>
class CLazyNodePtr {
public:
    CLazyNodePtr(const CKavrelPowerNodeMapPtr& owner, const char* name) : m_owner(owner), m_name(name) {}

    operator Interface*() const {
        Interface* node = m_node.load(std::memory_order_relaxed);
        return node != nullptr ? node : Bind();
    }
    Interface* operator->() const { return *this; }

private:
    Interface* Bind() const {
        Interface* node = &*GenApi::CPointer<Interface>(m_owner->GetNode(m_name));
        m_node.store(node, std::memory_order_relaxed);
        return node;
    }

    const CKavrelPowerNodeMapPtr& m_owner;
    const char* m_name;
    mutable std::atomic<Interface*> m_node = nullptr;
};

}  // namespace Kavrel
