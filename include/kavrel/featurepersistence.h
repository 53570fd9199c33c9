#pragma once

#include <kavrel/genapi/interfaces.h>

namespace Kavrel {

/// Saves the streamable features of a node map as text, and loads them again.
///
/// Sets: every set of a camera is saved while its SequencerConfigurationMode is On or, for a camera from before version
/// 2 of the feature naming convention, while its SequenceEnable is true. Otherwise only the active features are. A text
/// with a single set loads as active features.
///
/// Threads: the class has no state. Nobody else should change the node map during a call.
///
/// Errors: InvalidArgumentException for a file name that is empty or holds a NUL, or a null node map; RuntimeException
/// for a file, a text or a camera that does not serve. What a node throws goes to the caller as it is.
class KAVREL_API CFeaturePersistence {
public:
    /// Takes files with either line end. If features are refused, the exception names them, and the others of that set
    /// have been written. A failed load puts nothing back.
    ///
    /// Without `validate`, limits are not checked, and features that are missing or not writable are passed over.
    static void Load(const GenICam::gcstring& fileName, GenApi::INodeMap* nodeMap, bool validate = true);

    /// Writes lines that end in CR LF, into a new file that then takes the name, or in place where a new file would
    /// not keep the old one's names, attributes or owner. If the save fails, an existing file keeps its content, and a
    /// missing one stays missing. A value that holds a line feed cannot be saved.
    static void Save(const GenICam::gcstring& fileName, GenApi::INodeMap* nodeMap);

    /// Like Load, but lines must end in LF alone.
    static void LoadFromString(const GenICam::gcstring& text, GenApi::INodeMap* nodeMap, bool validate = true);

    /// Like Save, but lines end in LF alone. `text` changes only on success.
    static void SaveToString(GenICam::gcstring& text, GenApi::INodeMap* nodeMap);

    CFeaturePersistence& operator=(const CFeaturePersistence& other);

private:
    CFeaturePersistence();
    ~CFeaturePersistence();  // NOLINT(performance-trivially-destructible): the library exports it
};

}  // namespace Kavrel
