// The bases of all nodes.
//
// The functions of the public interfaces open a CCall. The others are for use within one, by the nodes among
// themselves.
#pragma once

#include <kavrel/genapi/interfaces.h>

#include <array>

#include "errors.h"
#include "mapstate.h"
#include "number.h"

namespace GenApi {

class CElement;
class CNumberNode;

/// What both modes allow.
EAccessMode Restrict(EAccessMode a, EAccessMode b);

class CNode : public virtual INode {
public:
    CNode(SMapState& state, gcstring name) : m_state(state), m_name(std::move(name)) {}

    /// Takes properties and links from the description. All nodes exist by then, but may not be loaded yet.
    virtual void Load(CElement& element);
    /// Called once the map has been loaded, for each node whose <pSelected> names this one.
    void AddSelector(INode& selector) { m_selectors.push_back(&selector); }
    EAccessMode Access() const;

    EAccessMode GetAccessMode() const override;
    gcstring GetName() const override { return m_name; }
    bool IsStreamable() const override { return m_streamable; }
    void GetSelectedFeatures(NodeList_t& features) const override { features = m_selected; }
    gcstring GetDisplayName() const override { return m_displayName.empty() ? m_name : m_displayName; }
    gcstring GetToolTip() const override { return m_toolTip; }
    gcstring GetDescription() const override { return m_description; }
    EVisibility GetVisibility() const override { return m_visibility; }
    ENameSpace GetNameSpace() const override { return m_nameSpace; }
    std::int64_t GetPollingTime() const override;
    void GetSelectingFeatures(NodeList_t& selectors) const override { selectors = m_selectors; }
    INode* GetAlias() const override { return m_alias; }
    INode* GetCastAlias() const override { return m_castAlias; }
    gcstring GetEventID() const override { return m_eventId; }

protected:
    /// What the node's kind and the source of its value allow, before conditions and the imposed mode.
    virtual EAccessMode OwnAccess() const { return RO; }
    /// False for a kind that this map cannot give a value at all, which is then not implemented.
    virtual bool IsSupported() const { return true; }
    void RequireReadable() const;
    void RequireWritable() const;
    /// Throws if the device reports that the last access failed.
    void CheckForDeviceError() const;

    SMapState& m_state;
    const gcstring m_name;

private:
    EAccessMode ComputeAccess() const;

    gcstring m_displayName;
    gcstring m_toolTip;
    gcstring m_description;
    EVisibility m_visibility = Beginner;
    ENameSpace m_nameSpace = Custom;
    std::int64_t m_pollingTime = -1;
    bool m_streamable = false;
    NodeList_t m_selected;
    NodeList_t m_selectors;
    INode* m_alias = nullptr;
    INode* m_castAlias = nullptr;
    gcstring m_eventId;
    const CNumberNode* m_blocksPolling = nullptr;
    std::vector<const CNumberNode*> m_errors;

    EAccessMode m_imposedAccess = RW;
    const CNumberNode* m_isImplemented = nullptr;
    const CNumberNode* m_isAvailable = nullptr;
    const CNumberNode* m_isLocked = nullptr;
    CMemo<EAccessMode> m_access;
};

enum ELimit { Limit_Min, Limit_Max, Limit_Inc };

/// A node that others can link to for a number.
class CNumberNode : public CNode {
public:
    using CNode::CNode;

    CNumber Read() const {
        RequireReadable();
        return m_value.Get(m_state.call, [this] { return Fetch(); });
    }
    void Write(CNumber value, bool verify) {
        RequireWritable();
        Store(value, verify);
        // Whatever this call has worked out may depend on the value.
        ++m_state.call;
        CheckForDeviceError();
    }
    /// Throws as Write would for a value that the map itself refuses, and writes nothing. A node that writes to several
    /// others asks each of them first, so that a value that one refuses reaches none.
    void CheckWrite(CNumber value, bool verify) const {
        RequireWritable();
        CheckStore(value, verify);
    }
    /// Nothing if the node has no such limit.
    std::optional<CNumber> FindLimit(ELimit limit) const {
        return m_limits[limit].Get(m_state.call, [this, limit] { return FetchLimit(limit); });
    }

protected:
    virtual CNumber Fetch() const = 0;
    virtual std::optional<CNumber> FetchLimit(ELimit /*limit*/) const { return std::nullopt; }
    /// Never reached in a node that is read-only by its kind.
    virtual void Store(CNumber /*value*/, bool /*verify*/) {}
    /// Throws if Store would refuse the value before it writes anything.
    virtual void CheckStore(CNumber /*value*/, bool /*verify*/) const {}

private:
    CMemo<CNumber> m_value;
    std::array<CMemo<std::optional<CNumber>>, 3> m_limits;
};

/// A number that a node either holds itself, as by <Value>, or has from another node, as by <pValue>.
class CSource {
public:
    CSource() = default;
    explicit CSource(CNumber literal) : m_literal(literal) {}
    explicit CSource(CNumberNode* node) : m_node(node) {}

    bool IsLinked() const { return m_node != nullptr; }
    EAccessMode Access() const { return m_node != nullptr ? m_node->Access() : RW; }
    CNumber Read() const { return m_node != nullptr ? m_node->Read() : m_literal; }
    std::optional<CNumber> FindLimit(ELimit limit) const {
        return m_node != nullptr ? m_node->FindLimit(limit) : std::nullopt;
    }
    void Write(CNumber value, bool verify) {
        if (m_node != nullptr) {
            m_node->Write(value, verify);
        } else {
            m_literal = value;
        }
    }
    void CheckWrite(CNumber value, bool verify) const {
        if (m_node != nullptr) {
            m_node->CheckWrite(value, verify);
        }
    }

private:
    CNumber m_literal;
    CNumberNode* m_node = nullptr;
};

/// Values that a node chooses by an index.
using IndexedSources = std::vector<std::pair<std::int64_t, CSource>>;

/// A <pIndex> of a register: the index, and the bytes that each step of it moves the address. Without an offset
/// there, a step is the register's length.
struct SIndexTerm {
    CNumberNode* index;
    std::optional<CSource> offset;
};

}  // namespace GenApi
