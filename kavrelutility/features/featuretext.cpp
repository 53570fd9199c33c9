#include "features/featuretext.h"

#include <kavrel/genapi/featurebag.h>

#include <sstream>

#include "features/errors.h"

namespace Kavrel {
namespace {

/// Far more than a camera has. A selector without limits would otherwise fill the memory.
constexpr std::int64_t kMaxSets = 1 << 16;

const std::string& GetSequenceStepMarker() {
    static const std::string marker = "[SEQUENCE_STEP]";
    return marker;
}

void SaveFeatureBagToStream(std::ostream& out, GenApi::INodeMap* map) {
    if (map == nullptr) {
        Throw(FeatureError::kSaveOfNullMap);
    }
    GenApi::CFeatureBag bag;
    bag.StoreToBag(map, -1, nullptr);
    out << bag;
}

void LoadFeatureBagFromStream(std::istream& in, GenApi::INodeMap* map, bool validate) {
    if (map == nullptr) {
        Throw(FeatureError::kLoadIntoNullMap);
    }
    GenApi::CFeatureBag bag;
    if (!(in >> bag)) {
        return;
    }
    // A feature may be refused until a later one has made room for it, so only the second pass counts.
    bag.LoadFromBag(map, true, nullptr);
    GenICam::gcstring_vector errors;
    if (!bag.LoadFromBag(map, validate, &errors)) {
        std::string message;
        for (const GenICam::gcstring& error : errors) {
            message.append(error).append("\n");
        }
        Throw(FeatureError::kFeaturesRefused, message);
    }
}

/// Leaves out the sections that are empty.
std::vector<SSection> SplitIntoSections(std::istream& in) {
    // A line that cannot be read, for want of memory, must not pass for the end of the text.
    in.exceptions(std::ios::badbit);
    std::vector<SSection> sections(1);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(GetSequenceStepMarker())) {
            sections.back().isFollowedByMarker = true;
            sections.emplace_back();
        } else if (!line.empty()) {
            sections.back().text.append(line).append("\n");
        }
    }
    std::erase_if(sections, [](const SSection& section) { return section.text.empty(); });
    return sections;
}

}  // namespace

void LoadText(std::istream& in, GenApi::INodeMap* map, bool validate, SetLoader* loadSets,
              const GenICam::RuntimeError& failure) {
    const std::vector<SSection> sections = SplitIntoSections(in);
    if (sections.empty()) {
        return;
    }
    if (sections.front().isFollowedByMarker) {
        loadSets(sections, map, validate);
    } else {
        LoadSection(sections.front(), map, validate, failure);
    }
}

void LoadSection(const SSection& section, GenApi::INodeMap* map, bool validate, const GenICam::RuntimeError& failure) {
    std::istringstream in(section.text);
    LoadFeatureBagFromStream(in, map, validate);
    if (!in) {
        Throw(failure);
    }
}

void SavePlainBag(std::ostream& out, GenApi::INodeMap* map, const GenICam::RuntimeError& failure) {
    SaveFeatureBagToStream(out, map);
    if (!out) {
        Throw(failure);
    }
}

void SaveSet(std::ostream& out, GenApi::INodeMap* map, std::int64_t setsBefore, const GenICam::RuntimeError& failure) {
    if (setsBefore >= kMaxSets) {
        Throw(failure);
    }
    out << GetSequenceStepMarker() << '\n';
    SavePlainBag(out, map, failure);
}

}  // namespace Kavrel
