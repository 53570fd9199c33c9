// Cameras from before version 2 of the feature naming convention.
#include "core/nodeaccess.h"
#include "features/errors.h"
#include "features/featuretext.h"
#include "features/generations.h"

namespace Kavrel {

using namespace FeatureError::Sequence;
using GenApi::INodeMap;

namespace {

constexpr char kEnable[] = "SequenceEnable";

// A camera without a readable switch counts as not enabled, so its features are saved as a plain
// bag.
bool IsEnabled(const INodeMap* map) {
    const GenApi::CBooleanPtr enable = FindNode(map, kEnable);
    return IsReadable(enable) && enable->GetValue();
}

bool TryEnable(INodeMap* map) {
    return TrySetBooleanValue(map, kEnable, true);
}

// The sequence has to be off before its sets can be configured, so only that step is required. The
// caller passes the error, since saving and loading report the same step differently.
void EnterConfiguration(INodeMap* map, const GenICam::RuntimeError& failure) {
    Require(TrySetBooleanValue(map, kEnable, false), failure);
    // Not every camera has this mode.
    TrySetToOn(map, "SequenceConfigurationMode");
}

void SaveSets(std::ostream& out, INodeMap* map) {
    EnterConfiguration(map, kDisableForSave);
    const std::int64_t total =
        GetIntegerValueOrDefault(GenApi::CIntegerPtr(FindNode(map, "SequenceSetTotalNumber")), 0);
    // Zero stands both for a camera that reports no sets and for one whose total cannot be read. A
    // total of 3 gives the indices 0, 1 and 2.
    Require(total != 0, kNoSets);
    for (std::int64_t index = 0; index < total; ++index) {
        Require(TrySetIntegerValueByName(map, "SequenceSetIndex", index, ValueCorrection_Nearest), kSelectForSave);
        Require(TryExecuteCommand(map, "SequenceSetLoad"), kActivateForSave);
        SaveSet(out, map, index, kSetNotSaved);
    }
}

// No set is selected here: each section brings its own index, so LoadSection has to come before
// the store command, which would otherwise write to the set selected before.
void LoadSets(const std::vector<SSection>& sets, INodeMap* map, bool validate) {
    EnterConfiguration(map, kDisableForLoad);
    for (const SSection& set : sets) {
        // The index of the set is among its features.
        LoadSection(set, map, validate, kNotLoaded);
        Require(TryExecuteCommand(map, "SequenceSetStore"), kStoreSet);
    }
    // Loading ends with the sequence enabled, whether or not it was enabled before.
    Require(TryEnable(map), kEnableAfterLoad);
}

}  // namespace

GenICam::RuntimeError SaveFeaturesWithSequenceSets(std::ostream& out, INodeMap* map) {
    if (!IsEnabled(map)) {
        SavePlainBag(out, map, kBagNotSaved);
        return kBagNotSaved;
    }
    // SaveSets switches the sequence off, so it has to be enabled again on either way out. After a
    // failure the result is ignored; after a success the next line requires it.
    RunOrPutBack([&] { SaveSets(out, map); }, [&] { TryEnable(map); });
    Require(TryEnable(map), kEnableAfterSave);
    return kSetNotSaved;
}

void LoadFeaturesWithSequenceSets(std::istream& in, INodeMap* map, bool validate) {
    LoadText(in, map, validate, LoadSets, kNotLoaded);
}

}  // namespace Kavrel
