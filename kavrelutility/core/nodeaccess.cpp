/*
 * Finds a node by name, narrows it to the wanted interface and tests its access before touching
 * its value. A null from FindNode passes through the conversion and then fails the test that
 * follows, so the callers need no null check of their own. Integer writes take one more step, in
 * which Correct fits the value to the node's limits and increment or refuses it. No state is kept
 * between calls, so the limits are read anew for each write.
 */
#include "core/nodeaccess.h"

#include <algorithm>
#include <optional>

namespace Kavrel {

using namespace GenApi;

namespace {

/// Nothing if the value needs a correction, and none is allowed.
std::optional<std::int64_t> Correct(const IInteger& node, ValueCorrection correction, std::int64_t value) {
    const std::int64_t min = node.GetMin();
    const std::int64_t max = node.GetMax();
    const std::int64_t increment = GetIncrement(node);
    if (value < min || value > max) {
        return correction != ValueCorrection_None ? std::optional(value < min ? min : max) : std::nullopt;
    }
    // The distance from the minimum can need all 64 bits.
    const std::uint64_t distance = static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(min);
    // The unsigned subtraction wraps and so gives the true distance even where a signed one would
    // overflow. GetIncrement returns at least 1, so the division is defined. With minimum 3,
    // increment 4 and value 12, the distance is 9 and the excess 1.
    const auto excess = static_cast<std::int64_t>(distance % increment);
    if (excess == 0) {
        return value;
    }
    if (correction == ValueCorrection_None) {
        return std::nullopt;
    }
    // Steps count from the minimum, not from zero: in the example above this gives 11, not 12. The
    // excess is at most the distance, so the result cannot fall below the minimum.
    const std::int64_t down = value - excess;
    // Compares with the rest of the step instead of doubling the excess, which could overflow.
    // With increment 4, an excess of 2 is a tie and goes up, and an excess of 1 goes down.
    const bool roundsUp =
        correction == ValueCorrection_Up || (correction == ValueCorrection_Nearest && excess >= increment - excess);
    std::int64_t up = 0;
    // If the step above does not fit into 64 bits, the step below is used, even for
    // ValueCorrection_Up.
    return roundsUp && !__builtin_add_overflow(down, increment, &up) ? up : down;
}

}  // namespace

INode* FindNode(const INodeMap* map, const gcstring& name) {
    return map != nullptr ? map->GetNode(name) : nullptr;
}

std::int64_t GetIncrement(const IInteger& node) {
    // Correct divides by this result, so it must not be zero.
    return std::max<std::int64_t>(node.GetInc(), 1);
}

std::int64_t GetIntegerValueOrDefault(const IInteger* node, std::int64_t defaultValue) {
    return IsReadable(node) ? node->GetValue() : defaultValue;
}

double GetFloatValueOrDefault(const IFloat* node, double defaultValue) {
    return IsReadable(node) ? node->GetValue() : defaultValue;
}

gcstring GetEnumerationValueOrDefault(const IEnumeration* node, const gcstring& defaultValue) {
    return IsReadable(node) ? node->ToString() : defaultValue;
}

gcstring GetStringNodeValueOrDefault(const IString* node, const gcstring& defaultValue) {
    return IsReadable(node) ? node->GetValue() : defaultValue;
}

gcstring GetStringValueOrDefault(const INode* node, const gcstring& defaultValue) {
    // A dynamic_cast of null yields null, so a null node, like one of neither kind, ends in the
    // string branch and gives the default.
    if (const auto* enumeration = dynamic_cast<const IEnumeration*>(node)) {
        return GetEnumerationValueOrDefault(enumeration, defaultValue);
    }
    return GetStringNodeValueOrDefault(dynamic_cast<const IString*>(node), defaultValue);
}

gcstring GetStringValueOrOff(const INodeMap* map, const gcstring& name) {
    return GetStringValueOrDefault(FindNode(map, name), "Off");
}

bool TrySetIntegerValue(IInteger* node, ValueCorrection correction, std::int64_t value) {
    // The access test must come first, because Correct dereferences the node and reads its limits.
    const std::optional<std::int64_t> corrected = IsWritable(node) ? Correct(*node, correction, value) : std::nullopt;
    if (!corrected) {
        return false;
    }
    node->SetValue(*corrected);
    return true;
}

bool TrySetIntegerValueByName(INodeMap* map, const gcstring& name, std::int64_t value, ValueCorrection correction) {
    return TrySetIntegerValue(CIntegerPtr(FindNode(map, name)), correction, value);
}

bool TrySetStringValue(INode* node, const gcstring& value) {
    if (const CEnumerationPtr enumeration = node) {
        // An unknown name gives a null entry, which counts as not available. The caller then gets
        // false instead of the exception that FromString would throw.
        if (!IsWritable(enumeration) || !IsAvailable(enumeration->GetEntryByName(value))) {
            return false;
        }
        enumeration->FromString(value);
        return true;
    }
    if (const CStringPtr string = node) {
        string->SetValue(value);
        return true;
    }
    return false;
}

bool TrySetToOn(INodeMap* map, const gcstring& name) {
    return TrySetStringValue(FindNode(map, name), "On");
}

bool TrySetBooleanValue(INodeMap* map, const gcstring& name, bool value) {
    const CBooleanPtr boolean = FindNode(map, name);
    if (!IsWritable(boolean)) {
        return false;
    }
    boolean->SetValue(value);
    return true;
}

bool TryExecuteCommand(INodeMap* map, const gcstring& name) {
    const CCommandPtr command = FindNode(map, name);
    if (!IsWritable(command)) {
        return false;
    }
    // True means that the command was issued, not that the device has finished it.
    command->Execute();
    return true;
}

}  // namespace Kavrel
