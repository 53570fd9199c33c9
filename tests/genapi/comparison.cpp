/*
 * Compares our node map with that of another engine while both work on the memory of one peer
 * camera. The constructor pairs the features that both maps know, ExpectSame compares their
 * reports as text, and WriteEach changes one feature after another through alternating maps and
 * compares all of them again. The failure count runs across all calls and limits both the log and
 * the writing.
 */
#include "comparison.h"

#include <kavrel/genapi/nodemapfactory.h>
#include <kavrel/genapi/pointer.h>

namespace Kavrel::Test {

using namespace GenApi;

namespace {

/// Enough to show a fault, and not so many that the log hides it.
constexpr int kMaxFailures = 20;

/// An unsigned register of 8 bytes takes values from 2^63 on, which only negative numbers can stand for. The other
/// engine leaves them out.
void ReconcileLongUnsigned(const std::string& /*name*/, std::string& ours, const std::string& theirs) {
    const std::string ourRange = " in -9223372036854775808..9223372036854775807 ";
    const std::size_t at = ours.find(ourRange);
    // The range is replaced only if it stands at the same place in both reports, that is, if the
    // texts before it have equal length. Other differences remain and still fail.
    if (at != std::string::npos && theirs.find(" in 0..9223372036854775807 ") == at) {
        ours.replace(at, ourRange.size(), " in 0..9223372036854775807 ");
    }
}

INodeMap* Build(const std::string& description, CPeerCamera& peer) {
    INodeMap* map = CNodeMapFactory(ContentType_Xml, description.data(), description.size()).CreateNodeMap();
    // The peer itself serves as the port, so it has to outlive the map. The name must match the
    // port node in the description.
    map->Connect(&peer, "Device");
    return map;
}

}  // namespace

COurMap::COurMap(const std::string& description, CPeerCamera& peer)
    : CKavrelPowerNodeMapPtr(Build(description, peer)) {}

CComparison::CComparison(COurMap& ours, CPeerCamera& peer, std::size_t minFeatures) : m_ours(ours), m_peer(peer) {
    NodeList_t nodes;
    ours->GetNodes(nodes);
    for (INode* node : nodes) {
        const std::optional<EKind> kind = KindOf(*node);
        if (kind && peer.Has(node->GetName().str())) {
            m_features.push_back({node, *kind});
        }
    }
    // Without a lower limit, a map with few or no common features would pass by comparing next to
    // nothing.
    EXPECT_GE(m_features.size(), minFeatures);
    Tolerate(ReconcileLongUnsigned);
}

void CComparison::ExpectSame(const std::string& when) {
    for (const SFeature& feature : m_features) {
        const std::string name = feature.node->GetName().str();
        std::string ours = Report(*feature.node, feature.kind);
        const std::string theirs = m_peer.Report(name, feature.kind);
        for (const Reconcile& rule : m_rules) {
            rule(name, ours, theirs);
        }
        // The count grows only on a mismatch and goes on past the limit, though nothing more is
        // logged then. WriteEach relies on that to stop.
        if (ours != theirs && ++m_failures <= kMaxFailures) {
            ADD_FAILURE() << name << " " << when << "\n  ours:   " << ours << "\n  theirs: " << theirs;
        }
    }
}

void CComparison::WriteEach() {
    for (std::size_t i = 0; i < m_features.size() && m_failures <= kMaxFailures; ++i) {
        const SFeature& feature = m_features[i];
        if (!IsWritable(feature.node)) {
            continue;
        }
        const std::string name = feature.node->GetName().str();
        const std::string value = ChooseValue(*feature.node, feature.kind);
        const bool throughOurs = i % 2 == 0;
        const std::vector<std::uint8_t> before = m_peer.GetMemory();
        Write(feature, value, throughOurs);
        // Unchanged memory means that the value was already there or is kept in the node alone.
        // Writing it through the other map too brings both to the same state, and that write must
        // not reach the device either.
        if (m_peer.GetMemory() == before) {
            Write(feature, value, !throughOurs);
            EXPECT_EQ(m_peer.GetMemory(), before) << name << " reaches the device through one map only";
        }
        // Compares every feature and not just the written one, since a write can change the
        // limits, availability or selected values of others.
        ExpectSame("after " + name + " = \"" + value + "\" through " + (throughOurs ? "ours" : "theirs"));
    }
}

void CComparison::Write(const SFeature& feature, const std::string& value, bool throughOurs) {
    if (throughOurs) {
        WriteOurs(feature, value);
    } else {
        m_peer.WriteFeature(feature.node->GetName().str(), feature.kind, value);
        // The peer wrote to the memory without our map taking part, so values cached there would
        // be out of date in the next comparison.
        m_ours->InvalidateNodes();
    }
}

void CComparison::WriteOurs(const SFeature& feature, const std::string& value) {
    INode& node = *feature.node;
    // Numbers, booleans and commands go through their typed interfaces, and the remaining kinds
    // through their text form. A command ignores the value, and a number that can't be parsed
    // throws.
    switch (feature.kind) {
    case Kind_Integer:
        CIntegerPtr(&node)->SetValue(std::stoll(value));
        break;
    case Kind_Float:
        CFloatPtr(&node)->SetValue(std::stod(value));
        break;
    case Kind_Boolean:
        CBooleanPtr(&node)->SetValue(value == "true");
        break;
    case Kind_Command:
        CCommandPtr(&node)->Execute();
        break;
    default:
        CValuePtr(&node)->FromString(value);
        break;
    }
}

}  // namespace Kavrel::Test
