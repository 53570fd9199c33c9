// Feature text: one plain bag, or a marker line and a bag for each of a camera's sets.
//
// `failure` is what a function throws if its stream fails. That differs from one caller to the next.
#pragma once

#include <kavrel/gcbase/error.h>
#include <kavrel/genapi/interfaces.h>

#include <iosfwd>
#include <string>
#include <vector>

namespace Kavrel {

/// The lines between two markers, without the empty ones.
struct SSection {
    std::string text;
    bool isFollowedByMarker = false;
};

using SetLoader = void(const std::vector<SSection>& sets, GenApi::INodeMap* map, bool validate);

/// Hands a text with sets to `loadSets`. Loads a plain bag, or a single set, into the active features.
void LoadText(std::istream& in, GenApi::INodeMap* map, bool validate, SetLoader* loadSets,
              const GenICam::RuntimeError& failure);
void LoadSection(const SSection& section, GenApi::INodeMap* map, bool validate, const GenICam::RuntimeError& failure);

void SavePlainBag(std::ostream& out, GenApi::INodeMap* map, const GenICam::RuntimeError& failure);
/// Saves the active features as the set that follows `setsBefore` others.
void SaveSet(std::ostream& out, GenApi::INodeMap* map, std::int64_t setsBefore, const GenICam::RuntimeError& failure);

}  // namespace Kavrel
