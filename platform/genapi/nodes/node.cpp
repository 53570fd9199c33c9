/*
 * Loads what nodes have in common and works out how each may be accessed. The mode starts from the
 * node's kind and source, is narrowed by an imposed mode and by linked condition nodes, and is
 * kept for one call number of the shared map state. Reads and writes ask for it first.
 */
#include "nodes/node.h"

#include <kavrel/genapi/pointer.h>

#include "element.h"

namespace GenApi {
namespace {

// The two defaults let each caller decide what a missing and an unreadable condition mean. Any
// nonzero value holds, even 0.5.
bool Holds(const CNumberNode* condition, bool ifAbsent, bool ifUnreadable) {
    if (condition == nullptr) {
        return ifAbsent;
    }
    return IsReadable(condition->Access()) ? condition->Read().As<double>() != 0 : ifUnreadable;
}

}  // namespace

// RW is neutral, so RW with RO gives RO. Two different modes without RW share nothing: RO with WO
// gives NA, and NI wins over NA.
EAccessMode Restrict(EAccessMode a, EAccessMode b) {
    if (a == RW || b == RW || a == b) {
        return a == RW ? b : a;
    }
    return a == NI || b == NI ? NI : NA;
}

void CNode::Load(CElement& element) {
    m_displayName = element.GetDisplayText("DisplayName");
    m_toolTip = element.GetDisplayText("ToolTip");
    m_description = element.GetDisplayText("Description");
    m_visibility = element.GetChoice("Visibility", {"Beginner", "Expert", "Guru", "Invisible"}, Beginner);
    m_nameSpace = element.GetAttribute("NameSpace") == "Standard" ? Standard : Custom;
    m_pollingTime = element.Find<std::int64_t>("PollingTime").value_or(-1);
    m_streamable = element.GetChoice("Streamable", {"No", "Yes"}, false);
    m_selected = element.GetMentions("pSelected");
    // Only checked: a write invalidates everything anyway.
    element.GetMentions("pInvalidator");
    m_alias = element.FindMention("pAlias");
    m_castAlias = element.FindMention("pCastAlias");
    m_eventId = element.FindText("EventID").value_or("");
    m_blocksPolling = element.FindLink<CNumberNode>("pBlockPolling");
    for (const CNumberNode* error : element.GetLinksTo<CNumberNode>("pError")) {
        m_errors.push_back(error);
    }

    m_imposedAccess = element.GetAccessMode("ImposedAccessMode", RW);
    m_isImplemented = element.FindLink<CNumberNode>("pIsImplemented");
    m_isAvailable = element.FindLink<CNumberNode>("pIsAvailable");
    m_isLocked = element.FindLink<CNumberNode>("pIsLocked");
}

std::int64_t CNode::GetPollingTime() const {
    const CCall call(m_state);
    // A blocking node that cannot be read does not block.
    return Holds(m_blocksPolling, false, false) ? -1 : m_pollingTime;
}

// Write raises the call number before this, so that the error nodes are read again after the
// access. The first readable one with a nonzero value is reported.
void CNode::CheckForDeviceError() const {
    for (const CNumberNode* error : m_errors) {
        if (IsReadable(error->Access()) && error->Read().As<std::int64_t>() != 0) {
            // An enumeration names the error; its entries may say more.
            const CEnumerationPtr named = const_cast<CNumberNode*>(error);
            Throw(Error::kDeviceError, m_name, named ? named->ToString() : Format(error->Read().As<std::int64_t>()));
        }
    }
}

EAccessMode CNode::GetAccessMode() const {
    const CCall call(m_state);
    return Access();
}

EAccessMode CNode::Access() const {
    return m_access.Get(m_state.call, [this] { return ComputeAccess(); });
}

// The order matters: a node that is not implemented reports NI even if it is also unavailable, and
// OwnAccess is asked only once both conditions hold.
EAccessMode CNode::ComputeAccess() const {
    if (!IsSupported() || !Holds(m_isImplemented, true, false)) {
        return NI;
    }
    if (!Holds(m_isAvailable, true, false)) {
        return NA;
    }
    const EAccessMode mode = Restrict(OwnAccess(), m_imposedAccess);
    // An unreadable lock counts as locked. RW then becomes RO, and WO becomes NA.
    return IsWritable(mode) && Holds(m_isLocked, false, true) ? Restrict(mode, RO) : mode;
}

void CNode::RequireReadable() const {
    if (!IsReadable(Access())) {
        Throw(Error::kNotReadable, m_name);
    }
}

void CNode::RequireWritable() const {
    if (!IsWritable(Access())) {
        Throw(Error::kNotWritable, m_name);
    }
}

}  // namespace GenApi
