// Text files, whose lines end in CR LF on disk and in LF in memory.
#pragma once

#include <kavrel/win/descriptor.h>

#include <sys/stat.h>

#include <optional>
#include <string>

namespace Kavrel {

/// Takes either line end. Nothing if the file cannot be opened, or read to its end.
std::optional<std::string> ReadTextFile(const char* fileName);

/// A text file that is opened before its text is made. The file at the name, or the lack of one, stays as it was until
/// that text is written whole, and after any failure. A link at the name leads to the file that is written.
///
/// The text goes to a new file beside the old one, which then takes its name, so that even a power cut finds the one or
/// the other whole. Where the file system allows, the new file has no name until it is whole, so that a save that is
/// killed leaves nothing behind; a new file that a killed save left with a name is removed by a later save that
/// succeeds, once no save can still hold it: at once if it was named only for the swap, and else after a minute. A file
/// that a new one would not replace in every way, such as one of several names or one of another owner, is overwritten
/// in place, and put back if that fails; such a file must be readable.
class CTextFileWriter {
public:
    explicit CTextFileWriter(const char* fileName);
    ~CTextFileWriter();
    CTextFileWriter(const CTextFileWriter&) = delete;
    CTextFileWriter& operator=(const CTextFileWriter&) = delete;

    bool IsOpen() const { return m_file.IsOpen(); }
    /// Once only.
    bool Write(std::string_view text);
    /// Why the file could not be opened or written: a sentence without its full stop.
    const std::string& GetFailure() const { return m_failure; }

private:
    enum class EWay {
        Create,   ///< The name was missing. A file that another puts there meanwhile is not replaced.
        Replace,  ///< By the new file.
        Overwrite,
    };

    void OpenFolder(const std::string& folder);
    void OpenDevice(const std::string& name);
    void OpenInPlace();
    /// False if the new file cannot take the place of the old one, described by `former` unless that is null.
    bool CreateNewFile(const struct stat* former);
    bool OpenUnnamedFile(unsigned mode);
    bool OpenNamedFile(unsigned mode);
    bool Commit();
    /// Only for a new file without a name.
    bool Link(const std::string& name);
    bool Overwrite(std::string_view bytes);
    /// Only this writer's own new file, not one that has taken its name since.
    void RemoveNewFile();
    /// Those of this name that no living save holds.
    void RemoveAbandonedFiles() const;
    /// Keeps the first cause, and returns false.
    bool Fail(int error);
    bool Fail(const char* cause);

    Win::CDescriptor m_folder;
    /// In the folder.
    std::string m_name;
    EWay m_way = EWay::Overwrite;
    /// The new file, or the file at the name.
    Win::CDescriptor m_file;
    /// Until it is linked into the folder.
    bool m_isUnnamed = false;
    /// The name and the identity of the new file.
    std::string m_newName;
    dev_t m_newDevice = 0;
    ino_t m_newInode = 0;
    /// What a file that is overwritten held. Nothing for a device or a pipe.
    std::optional<std::string> m_former;
    std::string m_failure;
};

}  // namespace Kavrel
