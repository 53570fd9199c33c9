// The errors of this folder. Callers can read source name and line, so they never change.
#pragma once

#include <kavrel/gcbase/error.h>

namespace Kavrel::FeatureError {

using GenICam::InvalidArgumentError;
using GenICam::RuntimeError;

// All errors here share this source name, so the line is what tells apart those with the same
// text, such as kLoadIntoNullMap and kSaveOfNullMap. A new error needs a line that is not yet
// taken.
constexpr char kSource[] = "featurepersistence";
constexpr char kNullMapText[] = "Node map is NULL.";
constexpr char kEmptyNameText[] = "Filename is empty.";
constexpr char kNulInNameText[] = "Filename contains a NUL character.";
// This text must stay without placeholders if its errors are to serve as the `failure` of
// SavePlainBag or SaveSet, which throw that error without arguments.
constexpr char kNotSavedText[] = "The file could not be saved.";
constexpr char kNotLoadedText[] = "The selected file could not be loaded.";
/// With the cause and the file's name.
constexpr char kFileNotSavedText[] = "The file could not be saved. %s. The file is '%s'.";

constexpr InvalidArgumentError kLoadIntoNullMap{kSource, 43, kNullMapText};
// The messages of the refused features arrive as one argument. They are not the format itself, so
// a percent sign in them is printed as it is.
constexpr RuntimeError kFeaturesRefused{kSource, 64, "%s"};
constexpr InvalidArgumentError kSaveOfNullMap{kSource, 77, kNullMapText};
constexpr InvalidArgumentError kLoadWithoutName{kSource, 454, kEmptyNameText};
constexpr InvalidArgumentError kLoadNameWithNul{kSource, 456, kNulInNameText};
constexpr RuntimeError kCannotRead{kSource, 463, "The file could not opened for reading."};
constexpr InvalidArgumentError kSaveWithoutName{kSource, 480, kEmptyNameText};
constexpr InvalidArgumentError kSaveNameWithNul{kSource, 482, kNulInNameText};
// Takes the cause first and the file's name second, the order in which CFeaturePersistence::Save
// passes them.
constexpr RuntimeError kCannotOpenForWriting{kSource, 488,
                                             "The file could not opened for writing. %s. The file is '%s'."};

/// A failure to write the file, under the line of the saver's own error.
constexpr RuntimeError FileNotSaved(const RuntimeError& notSaved) {
    return {notSaved.source, notSaved.line, kFileNotSavedText};
}

/// For cameras with the Sequencer features.
namespace Sequencer {

constexpr char kSelectorText[] = "SetValue failed for \"SequencerSetSelector\".";
constexpr char kSetLoadText[] = "Execute failed for \"SequencerSetLoad\".";
constexpr char kConfigurationText[] = "SetValue failed for \"SequencerConfigurationMode\".";

constexpr RuntimeError kRunning{kSource, 99, "Unable to save features while sequencer mode on."};
constexpr RuntimeError kSelectForSave{kSource, 120, kSelectorText};
constexpr RuntimeError kActivateForSave{kSource, 126, kSetLoadText};
constexpr RuntimeError kSetNotSaved{kSource, 135, kNotSavedText};
constexpr RuntimeError kReselectAfterSave{kSource, 157, kSelectorText};
constexpr RuntimeError kReactivateAfterSave{kSource, 161, kSetLoadText};
constexpr RuntimeError kBagNotSaved{kSource, 170, kNotSavedText};

constexpr RuntimeError kEnterConfiguration{kSource, 358, kConfigurationText};
constexpr RuntimeError kSelectFirstSet{kSource, 363, kSelectorText};
// This text takes an integer, so the error must be thrown with one, unlike kSelectFirstSet.
constexpr RuntimeError kSelectNextSet{kSource, 371, "SetValue failed for \"SequencerSetSelector\" %d."};
constexpr RuntimeError kNotLoaded{kSource, 380, kNotLoadedText};
constexpr RuntimeError kStoreSet{kSource, 387, "Execute failed for \"SequencerSetSave\"."};
constexpr RuntimeError kReselectAfterLoad{kSource, 416, kSelectorText};
// Needs an integer argument as well, while kReactivateAfterSave reports the same command without
// one.
constexpr RuntimeError kReactivateAfterLoad{kSource, 420, "Execute failed for \"SequencerSetLoad\" %d."};
constexpr RuntimeError kLeaveConfiguration{kSource, 424, kConfigurationText};

}  // namespace Sequencer

/// For cameras with the older Sequence features.
namespace Sequence {

// The text does not say whether the feature was being switched on or off. The lines do: 185 and
// 270 belong to the errors for disabling, 225 and 317 to those for enabling.
constexpr char kEnableText[] = "SetValue failed for \"SequenceEnable\".";

constexpr RuntimeError kDisableForSave{kSource, 185, kEnableText};
constexpr RuntimeError kNoSets{kSource, 190, "GetValue returned 0 for \"SequenceSetTotalNumber\"."};
constexpr RuntimeError kSelectForSave{kSource, 196, "SetValue failed for \"SequenceSetIndex\"."};
constexpr RuntimeError kActivateForSave{kSource, 200, "Execute failed for \"SequenceSetLoad\"."};
// Several names occur in both groups with different lines: kSetNotSaved is 135 for Sequencer and
// 209 here. Code that uses the wrong namespace still compiles but reports the wrong line.
constexpr RuntimeError kSetNotSaved{kSource, 209, kNotSavedText};
constexpr RuntimeError kEnableAfterSave{kSource, 225, kEnableText};
constexpr RuntimeError kBagNotSaved{kSource, 234, kNotSavedText};

constexpr RuntimeError kDisableForLoad{kSource, 270, kEnableText};
constexpr RuntimeError kNotLoaded{kSource, 282, kNotLoadedText};
constexpr RuntimeError kStoreSet{kSource, 289, "Execute failed for \"SequenceSetStore\"."};
constexpr RuntimeError kEnableAfterLoad{kSource, 317, kEnableText};

}  // namespace Sequence

}  // namespace Kavrel::FeatureError
