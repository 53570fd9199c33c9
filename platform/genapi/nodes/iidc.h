// The nodes of IEEE 1394 cameras: ConfRom, with TextDesc and IntKey, AdvFeatureLock, SmartFeature and DcamLock.
#pragma once

#include "nodes/node.h"

namespace GenApi {

/// Not implemented, whatever the description says. Its value would come from the bus, from the directories of the
/// configuration ROM or through the lock of the advanced features, and this layer has no transport to ask. It takes
/// its elements without acting on them, so that a camera's description builds as it ships. Others may link to it as
/// to a number that cannot be read: a node that takes its value from it is then not implemented, and one that needs it
/// for its address or its availability is not available.
class CIidcNode final : public CNumberNode {
public:
    using CNumberNode::CNumberNode;

    void Load(CElement& element) override;

private:
    bool IsSupported() const override { return false; }
    CNumber Fetch() const override { Throw(Error::kNotReadable, m_name); }
};

}  // namespace GenApi
