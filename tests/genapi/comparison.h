// Holds our node map of a description against the other engine's, feature by feature.
#pragma once

#include <kavrel/internal/kavrelpowernodemap.h>

#include <gtest/gtest.h>

#include <functional>

#include "peer.h"

namespace Kavrel::Test {

/// Our map of a whole description, over the peer's memory.
class COurMap : public CKavrelPowerNodeMapPtr {
public:
    COurMap(const std::string& description, CPeerCamera& peer);
};

class CComparison {
public:
    /// Compares the features that both maps know, and counts on there being at least `minFeatures` of them.
    CComparison(COurMap& ours, CPeerCamera& peer, std::size_t minFeatures);

    /// Where we and the other engine differ by design, accepts reports that the rule makes equal. It is given the
    /// feature's name and both reports, and may change ours.
    using Reconcile = std::function<void(const std::string& name, std::string& ours, const std::string& theirs)>;
    void Tolerate(Reconcile rule) { m_rules.push_back(std::move(rule)); }
    /// Every feature shows the same in both maps.
    void ExpectSame(const std::string& when);
    /// Writes another value to each writable feature, through both maps in turn, and compares all after each write.
    /// A value that is kept in the map, not in the device, is written to the other map as well.
    void WriteEach();

private:
    struct SFeature {
        GenApi::INode* node;
        EKind kind;
    };

    void Write(const SFeature& feature, const std::string& value, bool throughOurs);
    void WriteOurs(const SFeature& feature, const std::string& value);

    COurMap& m_ours;
    CPeerCamera& m_peer;
    std::vector<SFeature> m_features;
    std::vector<Reconcile> m_rules;
    int m_failures = 0;
};

}  // namespace Kavrel::Test
