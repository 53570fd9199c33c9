// Defensive access to features.
//
// A null map, or a node that is missing, of another kind or not accessible, is no error: a reader returns the default,
// and a writer false. What GenApi throws for a node that passed these checks goes through to the caller.
#pragma once

#include <kavrel/genapi/pointer.h>

namespace Kavrel {

/// What becomes of an integer that a node would not take. All but None first clamp it to the limits.
enum ValueCorrection : int {
    ValueCorrection_None,     ///< Nothing is written.
    ValueCorrection_Up,       ///< The next step above, even if that lies beyond the maximum.
    ValueCorrection_Down,     ///< The next step below.
    ValueCorrection_Nearest,  ///< The nearer step; in a tie, the one above.
};

/// Null if the map is null or lacks the node.
GenApi::INode* FindNode(const GenApi::INodeMap* map, const GenICam::gcstring& name);

/// The node's increment; one below 1 counts as 1.
std::int64_t GetIncrement(const GenApi::IInteger& node);

std::int64_t GetIntegerValueOrDefault(const GenApi::IInteger* node, std::int64_t defaultValue);
double GetFloatValueOrDefault(const GenApi::IFloat* node, double defaultValue);
GenICam::gcstring GetEnumerationValueOrDefault(const GenApi::IEnumeration* node, const GenICam::gcstring& defaultValue);
GenICam::gcstring GetStringNodeValueOrDefault(const GenApi::IString* node, const GenICam::gcstring& defaultValue);
/// For an enumeration or a string node.
GenICam::gcstring GetStringValueOrDefault(const GenApi::INode* node, const GenICam::gcstring& defaultValue);
GenICam::gcstring GetStringValueOrOff(const GenApi::INodeMap* map, const GenICam::gcstring& name);

bool TrySetIntegerValue(GenApi::IInteger* node, ValueCorrection correction, std::int64_t value);
bool TrySetIntegerValueByName(GenApi::INodeMap* map, const GenICam::gcstring& name, std::int64_t value,
                              ValueCorrection correction);
/// For an enumeration or a string node. The access mode of a string node is left for the node to check.
bool TrySetStringValue(GenApi::INode* node, const GenICam::gcstring& value);
bool TrySetToOn(GenApi::INodeMap* map, const GenICam::gcstring& name);
bool TrySetBooleanValue(GenApi::INodeMap* map, const GenICam::gcstring& name, bool value);
bool TryExecuteCommand(GenApi::INodeMap* map, const GenICam::gcstring& name);

}  // namespace Kavrel
