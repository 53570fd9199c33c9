// Cameras that follow version 2 or later of the feature naming convention.
#include "core/nodeaccess.h"
#include "features/errors.h"
#include "features/featuretext.h"
#include "features/generations.h"

namespace Kavrel {

using namespace FeatureError::Sequencer;
using GenApi::INodeMap;

namespace {

// The saving function only reads this mode to choose its way; LoadSets switches it on and at the
// end writes back the value that it found.
constexpr char kConfigurationMode[] = "SequencerConfigurationMode";
constexpr char kSelector[] = "SequencerSetSelector";

// The defaults describe a single set with index 0. GetSetRange returns them when the selector
// cannot be read, and SaveSets then makes exactly one pass.
struct SSetRange {
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::int64_t increment = 1;
};

GenApi::CIntegerPtr FindSelector(const INodeMap* map) {
    return FindNode(map, kSelector);
}

SSetRange GetSetRange(const INodeMap* map) {
    const GenApi::CIntegerPtr selector = FindSelector(map);
    return IsReadable(selector) ? SSetRange{selector->GetMin(), selector->GetMax(), GetIncrement(*selector)}
                                : SSetRange{};
}

// An index between two valid ones is moved to the nearest instead of being refused. True therefore
// does not prove that exactly this index is selected, which is why SelectNextSet compares with the
// maximum first.
bool TrySelect(INodeMap* map, std::int64_t index) {
    return TrySetIntegerValueByName(map, kSelector, index, ValueCorrection_Nearest);
}

/// Copies the selected set into the active features.
bool TryActivate(INodeMap* map) {
    return TryExecuteCommand(map, "SequencerSetLoad");
}

// Sets are numbered for SaveSet by a count of their own, not by their index: a range of 2 to 6
// with an increment of 2 selects 2, 4 and 6 but passes 0, 1 and 2. The last set stays selected and
// active, so the caller has to go back to the former one.
void SaveSets(std::ostream& out, INodeMap* map, const SSetRange& range) {
    std::int64_t saved = 0;
    for (std::int64_t index = range.min; index <= range.max;) {
        Require(TrySelect(map, index), kSelectForSave);
        Require(TryActivate(map), kActivateForSave);
        SaveSet(out, map, saved++, kSetNotSaved);
        // With a maximum at the top of the 64-bit range, a wrapped index would still be within it
        // and the loop would never end. The overflow therefore ends it after the last set is
        // saved.
        if (__builtin_add_overflow(index, range.increment, &index)) {
            return;
        }
    }
}

/// Returns the new index. One beyond the maximum would be corrected to the last set, and overwrite it.
std::int64_t SelectNextSet(INodeMap* map, std::int64_t index, std::int64_t increment) {
    const GenApi::CIntegerPtr selector = FindSelector(map);
    // The order of the tests matters: the sum is formed first, and the selector is asked for its
    // maximum only once it is known to be writable. With a maximum of 3 and an increment of 1, the
    // step from 3 gives 4, which is refused and reported as 4.
    const bool exists =
        !__builtin_add_overflow(index, increment, &index) && IsWritable(selector) && index <= selector->GetMax();
    Require(exists && TrySelect(map, index), kSelectNextSet, static_cast<std::int32_t>(index));
    return index;
}

void LoadSets(const std::vector<SSection>& sets, INodeMap* map, bool validate) {
    // Both former values are read before the mode changes and before another set is selected,
    // since those steps replace them.
    const std::int64_t formerIndex = GetIntegerValueOrDefault(FindSelector(map), 0);
    const GenICam::gcstring formerMode = GetStringValueOrOff(map, kConfigurationMode);
    Require(TrySetToOn(map, kConfigurationMode), kEnterConfiguration);

    // Only now, since a camera may show its selector in configuration mode alone.
    const SSetRange range = GetSetRange(map);
    std::int64_t index = range.min;
    // Selected even if there are no sections, in which case the loop does nothing and the former
    // index is selected again.
    Require(TrySelect(map, index), kSelectFirstSet);
    for (const SSection& set : sets) {
        // Compares addresses, not contents, so a section equal to the first still gets a set of
        // its own. Three sections from index 0 with an increment of 1 go to sets 0, 1 and 2.
        if (&set != &sets.front()) {
            index = SelectNextSet(map, index, range.increment);
        }
        LoadSection(set, map, validate, kNotLoaded);
        Require(TryExecuteCommand(map, "SequencerSetSave"), kStoreSet);
    }

    // The former set is selected and activated while configuration mode is still on, because the
    // selector may not be available outside it.
    Require(TrySelect(map, formerIndex), kReselectAfterLoad);
    Require(TryActivate(map), kReactivateAfterLoad, static_cast<std::int32_t>(formerIndex));
    Require(TrySetStringValue(FindNode(map, kConfigurationMode), formerMode), kLeaveConfiguration);
}

}  // namespace

// The returned error names the way that was taken and is no sign of failure: kBagNotSaved for
// plain features, kSetNotSaved for sets.
GenICam::RuntimeError SaveFeaturesWithSequencerSets(std::ostream& out, INodeMap* map) {
    Require(GetStringValueOrOff(map, "SequencerMode") != "On", kRunning);
    if (GetStringValueOrOff(map, kConfigurationMode) != "On") {
        SavePlainBag(out, map, kBagNotSaved);
        return kBagNotSaved;
    }
    const SSetRange range = GetSetRange(map);
    const std::int64_t formerIndex = GetIntegerValueOrDefault(FindSelector(map), 0);
    RunOrPutBack([&] { SaveSets(out, map, range); },
                 [&] {
                     // The same two steps as after a success, but with their results ignored, so
                     // that they raise no error of their own.
                     TrySelect(map, formerIndex);
                     TryActivate(map);
                 });
    Require(TrySelect(map, formerIndex), kReselectAfterSave);
    Require(TryActivate(map), kReactivateAfterSave);
    return kSetNotSaved;
}

void LoadFeaturesWithSequencerSets(std::istream& in, INodeMap* map, bool validate) {
    LoadText(in, map, validate, LoadSets, kNotLoaded);
}

}  // namespace Kavrel
