/*
 * Saves a camera's features as text to a file or a string, and loads them from either. All ways
 * meet in LoadFeatures and SaveFeatures, which choose the routines for the camera's generation.
 * The functions for files add the checks of the name and the file access around that.
 */
#include <kavrel/featurepersistence.h>

#include <sstream>

#include "core/nodeaccess.h"
#include "core/text.h"
#include "features/errors.h"
#include "features/generations.h"
#include "features/textfile.h"

namespace Kavrel {

using GenApi::INodeMap;
using GenICam::gcstring;

namespace {

bool HasSequencerFeatures(const INodeMap* map) {
    // A null map or a camera without this feature counts as version 0 and so takes the way of the
    // older Sequence features.
    return GetIntegerValueOrDefault(GenApi::CIntegerPtr(FindNode(map, "DeviceSFNCVersionMajor")), 0) >= 2;
}

void LoadFeatures(const std::string& text, INodeMap* map, bool validate) {
    std::istringstream in(text);
    const auto load = HasSequencerFeatures(map) ? LoadFeaturesWithSequencerSets : LoadFeaturesWithSequenceSets;
    load(in, map, validate);
}

GenICam::RuntimeError SaveFeatures(std::ostream& out, INodeMap* map) {
    const auto save = HasSequencerFeatures(map) ? SaveFeaturesWithSequencerSets : SaveFeaturesWithSequenceSets;
    return save(out, map);
}

}  // namespace

CFeaturePersistence::CFeaturePersistence() = default;
CFeaturePersistence::~CFeaturePersistence() = default;
CFeaturePersistence& CFeaturePersistence::operator=(const CFeaturePersistence&) = default;

void CFeaturePersistence::Load(const gcstring& fileName, INodeMap* nodeMap, bool validate) {
    if (fileName.empty()) {
        Throw(FeatureError::kLoadWithoutName);
    }
    if (HasInnerNul(fileName)) {
        Throw(FeatureError::kLoadNameWithNul);
    }
    // The whole file is read before the first access to the camera, so a file that cannot be read
    // leaves the features as they were.
    const std::optional<std::string> text = ReadTextFile(fileName.c_str());
    if (!text) {
        Throw(FeatureError::kCannotRead);
    }
    LoadFeatures(*text, nodeMap, validate);
}

void CFeaturePersistence::Save(const gcstring& fileName, INodeMap* nodeMap) {
    if (fileName.empty()) {
        Throw(FeatureError::kSaveWithoutName);
    }
    if (HasInnerNul(fileName)) {
        Throw(FeatureError::kSaveNameWithNul);
    }
    // The file comes first, so that one that cannot be written costs the camera nothing. It keeps its content until
    // the whole text is there, so that a camera that refuses does not cost the last good file.
    CTextFileWriter file(fileName.c_str());
    Require(file.IsOpen(), FeatureError::kCannotOpenForWriting, file.GetFailure(), fileName.c_str());
    std::ostringstream out;
    const GenICam::RuntimeError writeError = SaveFeatures(out, nodeMap);
    Require(file.Write(out.str()), FeatureError::FileNotSaved(writeError), file.GetFailure(), fileName.c_str());
}

void CFeaturePersistence::LoadFromString(const gcstring& text, INodeMap* nodeMap, bool validate) {
    // The text passes through a C string, so it ends at its first NUL.
    LoadFeatures(text.c_str(), nodeMap, validate);
}

void CFeaturePersistence::SaveToString(gcstring& text, INodeMap* nodeMap) {
    std::ostringstream out;
    // The returned error is for file writes only and is not needed here. If saving throws, the
    // caller's text keeps its old content, because it is assigned last.
    SaveFeatures(out, nodeMap);
    text = out.str();
}

}  // namespace Kavrel
