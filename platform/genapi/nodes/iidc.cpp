/*
 * Loads the elements of a node kind that has no value to give, looking up each one and keeping
 * only what the base class stores.
 */
#include "nodes/iidc.h"

#include "element.h"
#include "nodes/registers.h"

namespace GenApi {

void CIidcNode::Load(CElement& element) {
    CNumberNode::Load(element);
    for (const char* tag : {"Unit", "Key", "FeatureID", "Timeout", "Address", "Length"}) {
        element.FindText(tag);
    }
    element.GetChoice("Cachable", {"NoCache", "WriteThrough", "WriteAround"}, 0);
    element.FindLink<CPortNode>("pPort");
    element.FindMention("pAdvFeatureLock");
    if (element.GetKind() == "ConfRom") {
        // The map holds these as nodes of their own.
        element.PassOver("TextDesc");
        element.PassOver("IntKey");
    }
}

}  // namespace GenApi
