// The errors of this library. Callers can read source name and line, so they never change.
#pragma once

#include <kavrel/gcbase/error.h>

namespace GenApi::Error {

using GenICam::AccessError;
using GenICam::BadAllocError;
using GenICam::InvalidArgumentError;
using GenICam::LogicalError;
using GenICam::OutOfRangeError;
using GenICam::RuntimeError;

// Source name and number together identify an error. Numbers start again at 10 for each source but
// occur only once within it, so a new error needs one that its source does not use yet.
constexpr LogicalError kNullPointer{"pointer", 10, "NULL pointer dereferenced"};
constexpr AccessError kUnboundReference{"references", 10, "Feature not present (reference not valid)"};
constexpr InvalidArgumentError kUnboundEntry{"references", 20, "The reference is bound to no entry %s."};

constexpr InvalidArgumentError kNoDescription{"nodemapfactory", 10, "The description must be XML text, and not NULL."};
constexpr BadAllocError kOutOfMemory{"nodemapfactory", 20, "Out of memory while reading the description."};
// The arguments of Throw fill the placeholders in order, and that order varies: here the line
// comes first, in kWrongRoot the tag does.
constexpr RuntimeError kMalformedXml{"nodemapfactory", 30, "Malformed XML in line %d: %s."};
constexpr RuntimeError kWrongRoot{"nodemapfactory", 40,
                                  "The root element is <%s> in line %d, not <RegisterDescription>."};
constexpr RuntimeError kUnknownKind{"nodemapfactory", 50, "Unknown node kind <%s> in line %d."};
constexpr RuntimeError kUnnamedNode{"nodemapfactory", 60, "The <%s> in line %d has no name."};
constexpr RuntimeError kDuplicateName{"nodemapfactory", 70, "Node \"%s\" is described twice, in lines %d and %d."};
// The line comes before the tag, unlike in the errors below. It is that of the node's element, or
// of the unnamed element inside it, as there is no element <%s> to point to.
constexpr RuntimeError kMissingElement{"nodemapfactory", 80, "Node \"%s\" in line %d lacks <%s>."};
// Thrown by CElement::CheckAllTaken for a child element that was never asked for and is not on its
// list of harmless tags.
constexpr RuntimeError kUnknownElement{"nodemapfactory", 90,
                                       "Node \"%s\" has the unsupported element <%s> in line %d."};
// Concerns one level only: a tag in both a StructEntry and its StructReg is no repetition, since
// that of the entry wins.
constexpr RuntimeError kRepeatedElement{"nodemapfactory", 100,
                                        "Node \"%s\" has more than one <%s>, in lines %d and %d."};
// The name in brackets may also be that of an attribute, such as Index or Offset. The last
// argument is the refused text, or the refused name if that is empty or already used in a formula.
constexpr RuntimeError kBadElement{"nodemapfactory", 110, "Node \"%s\" has a bad <%s> in line %d: \"%s\"."};
// The map has no node of that name. For a link given by an attribute, the name in brackets is
// pOffset, not that of the element.
constexpr RuntimeError kDanglingLink{"nodemapfactory", 120,
                                     "Node \"%s\" links by <%s> in line %d to the missing node \"%s\"."};
// The target exists, but the cast to the node class that the property needs has failed.
constexpr RuntimeError kLinkToWrongKind{"nodemapfactory", 130,
                                        "Node \"%s\" links by <%s> in line %d to \"%s\", which is of the wrong kind."};
constexpr RuntimeError kCircularLink{"nodemapfactory", 140,
                                     "Node \"%s\" in line %d closes a circle of links through \"%s\"."};
constexpr RuntimeError kLinksTooDeep{"nodemapfactory", 150,
                                     "Node \"%s\" in line %d is in a chain of more than %d links."};

constexpr RuntimeError kFormulaSyntax{"formula", 10, "The formula of \"%s\" in line %d has %s at position %d."};
constexpr RuntimeError kDivisionByZero{"formula", 20, "The formula of \"%s\" divides by zero."};
constexpr OutOfRangeError kNoResult{"formula", 30, "In the formula of \"%s\", %s overflows or is undefined."};
// The expression comes before the node here, whereas kFormulaSyntax begins with the node.
constexpr RuntimeError kExpressionSyntax{"formula", 40,
                                         "The expression \"%s\" of \"%s\" in line %d has %s at position %d."};

constexpr AccessError kNotReadable{"node", 10, "Node \"%s\" is not readable."};
constexpr AccessError kNotWritable{"node", 20, "Node \"%s\" is not writable."};
constexpr InvalidArgumentError kBadText{"node", 30, "Node \"%s\" cannot take the value \"%s\"."};
constexpr OutOfRangeError kOutsideLimits{"node", 40, "Node \"%s\" takes values from %g to %g, not %g."};
// Steps are counted from the first value, not from zero: from 3 in steps of 4, 7 fits and 8 does
// not.
constexpr OutOfRangeError kOffIncrement{"node", 50, "Node \"%s\" takes values from %d in steps of %d, not %d."};
constexpr OutOfRangeError kNotFinite{"node", 60, "Node \"%s\" takes finite values only."};
constexpr InvalidArgumentError kNoSuchEntry{"node", 70, "Node \"%s\" has no entry with the value %d."};
// The entry comes first and its enumeration second.
constexpr AccessError kEntryNotAvailable{"node", 80, "The entry \"%s\" of node \"%s\" is not available."};
constexpr RuntimeError kDeviceError{"node", 90, "Node \"%s\" reports the error \"%s\"."};
// An upper limit, where kWrongLength asks for an exact number of bytes.
constexpr OutOfRangeError kTextTooLong{"node", 100, "Node \"%s\" holds at most %d bytes, not %d."};
constexpr InvalidArgumentError kWrongLength{"node", 110, "Node \"%s\" has %d bytes, not %d."};
constexpr OutOfRangeError kBadLength{"node", 120, "Node \"%s\" cannot have the length %d."};
constexpr OutOfRangeError kNotListed{"node", 130, "Node \"%s\" takes only the values that it lists, not %d."};
constexpr OutOfRangeError kAddressOverflow{"node", 160, "The address of node \"%s\" overflows 64 bits."};
// The start may still fit when the end does not: 8 bytes from 0xFFFFFFFFFFFFFFFC run past the last
// address after 4.
constexpr OutOfRangeError kEndOverflow{"node", 170, "The register of node \"%s\" ends past the last 64-bit address."};

// Thrown for storing and loading alike, before the lock of the map is taken.
constexpr InvalidArgumentError kNoNodeMap{"featurebag", 10, "Node map is NULL."};
constexpr RuntimeError kTooManySelectors{"featurebag", 20, "Node \"%s\" has more than %d selectors."};
// The limit of 1 << 20, or 1048576, selector values is shared by all features of one StoreToBag
// call. The selector named is the one at which it ran out, which may itself have few values.
constexpr RuntimeError kTooManySelections{"featurebag", 30, "The selector \"%s\" has too many values to store."};
constexpr RuntimeError kStreamAtEnd{"featurebag", 40, "The stream is eof"};
constexpr RuntimeError kBaggerStream{"featurebag", 50,
                                     "The stream has been created using the CFeatureBagger class thus must be restored "
                                     "using the CFeatureBagger class as well"};
constexpr RuntimeError kNoFeatureStream{
    "featurebag", 60, "The stream is not a GenApi feature stream since it is missing the magic GUID in the first line"};

}  // namespace GenApi::Error
