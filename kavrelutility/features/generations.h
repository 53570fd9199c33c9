// Saving and loading for the two generations of cameras, whose features for sets differ in name and in use.
//
// A saver returns the error that stands for a failure to write its text to a file.
#pragma once

#include <kavrel/gcbase/error.h>
#include <kavrel/genapi/interfaces.h>

#include <iosfwd>

namespace Kavrel {

GenICam::RuntimeError SaveFeaturesWithSequencerSets(std::ostream& out, GenApi::INodeMap* map);
void LoadFeaturesWithSequencerSets(std::istream& in, GenApi::INodeMap* map, bool validate);

GenICam::RuntimeError SaveFeaturesWithSequenceSets(std::ostream& out, GenApi::INodeMap* map);
void LoadFeaturesWithSequenceSets(std::istream& in, GenApi::INodeMap* map, bool validate);

template <class... Arguments>
void Require(bool succeeded, const GenICam::RuntimeError& error, const Arguments&... arguments) {
    if (!succeeded) {
        Throw(error, arguments...);
    }
}

/// If `work` throws, tries to put the camera back, and throws the same exception again.
template <class Work, class PutBack>
void RunOrPutBack(Work work, PutBack putBack) {
    try {
        work();
    } catch (...) {
        try {
            putBack();
        } catch (const std::exception&) {
            // The first failure is the one to report.
        }
        throw;
    }
}

}  // namespace Kavrel
