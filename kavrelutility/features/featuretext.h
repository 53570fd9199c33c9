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

/// Leaves out the sections that are empty.
std::vector<SSection> SplitIntoSections(std::istream& in);
/// If not, there is one section at most: a plain bag, or a single set that counts as one.
bool HasSets(const std::vector<SSection>& sections);
void LoadSection(const SSection& section, GenApi::INodeMap* map, bool validate, const GenICam::RuntimeError& failure);

void SavePlainBag(std::ostream& out, GenApi::INodeMap* map, const GenICam::RuntimeError& failure);
/// Saves the active features as the set that follows `setsBefore` others.
void SaveSet(std::ostream& out, GenApi::INodeMap* map, std::int64_t setsBefore, const GenICam::RuntimeError& failure);

}  // namespace Kavrel
