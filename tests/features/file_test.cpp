/*
 * Checks what CFeaturePersistence leaves on disk and in the camera, above all when a save fails,
 * is killed or meets another program. The fixture gives each test its own folder, a map with one
 * feature and the exact text that saving it produces. Tests that need a moment in the middle of a
 * save use a CCamera with sets, whose onActivate callback runs while the save loads them. Listing
 * the folder afterwards shows whether a save left files of its own behind. The line number in each
 * expected exception tells at which stage the save gave up.
 */
#include <kavrel/featurepersistence.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/stat.h>

#include <barrier>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include "features/camera.h"
#include "support/errors.h"
#include "support/files.h"
#include "support/fulldisk.h"
#include "support/process.h"

namespace Kavrel::Test {
namespace {

namespace fs = std::filesystem;

// The members are initialized in the order of their declaration, so the folder has to stay above
// the path that is built from it.
class FeatureFile : public testing::Test {
protected:
    /// To show that a save leaves nothing of its own behind.
    std::set<std::string> ListFolder() const {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_folder / "")) {
            names.insert(entry.path().filename());
        }
        return names;
    }

    const CTempFolder m_folder;
    // Holds one valid two-byte sequence and the byte FF, which is never valid in UTF-8. Tests that
    // use this path therefore also check that a name passes through byte for byte.
    const std::string m_path = m_folder / "K\xC3\xA4mera\xFF.txt";
    const CTestMap m_map{Node("String", "Label", Tag("Streamable", "Yes") + Tag("Value", "text"))};
    // Compared byte for byte with saved files, so it changes with the header that Save writes.
    const std::string m_saved =
        "# {05D8C294-F295-4dfb-9D01-096BD04049F4}\r\n# GenApi persistence file (version 3.1.0)\r\n"
        "# Device = Morvek Test\r\nLabel\ttext\r\n";
};

TEST_F(FeatureFile, IsWrittenWithCrLfAndReadWithEitherLineEnd) {
    CFeaturePersistence::Save(m_path, m_map);
    EXPECT_EQ(ToText(ReadFile(m_path)), m_saved);

    // The four cases are CR LF with empty lines around, LF alone, a last line without an end, and
    // stray CRs. In the last one, only the CR right before the LF belongs to the line end, so the
    // value keeps the other two.
    const std::pair<std::string, const char*> valueByLine[] = {
        {"\r\nLabel\ta\r\n\r\n", "a"}, {"\nLabel\tb\n", "b"}, {"\r\nLabel\tc", "c"}, {"\r\nLabel\t\rd\r\r\n", "\rd\r"}};
    for (const auto& [line, value] : valueByLine) {
        // The identifier is enough as a header: neither the leading # nor the other header lines
        // are needed to load.
        WriteFile(m_path, ToBytes("{05D8C294-F295-4dfb-9D01-096BD04049F4}" + line));
        CFeaturePersistence::Load(m_path, m_map);
        EXPECT_EQ(m_map.Read("Label"), value);
    }
}

TEST_F(FeatureFile, ReplacesTheFileAtALinkAndKeepsItsLinksPermissionsAndAttributes) {
    const std::string link = m_folder / "soft";
    const std::string hard = m_folder / "hard";
    // The target is relative, so it is looked up in the folder of the link.
    fs::create_symlink(fs::path(m_path).filename(), link);
    struct SFile {
        bool hasSecondLink;
        bool hasAttribute;
        bool isInClosedFolder;
    };
    for (const auto& [hasSecondLink, hasAttribute, isInClosedFolder] :
         {SFile{false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}}) {
        // Removed first, since a link left from an earlier round would give the new file a second
        // name or make create_hard_link fail.
        fs::remove(hard);
        fs::remove(m_path);
        // Longer than the saved text, so a save that overwrote without shortening the file would
        // leave a tail of x.
        WriteFile(m_path, Bytes(9000, 'x'));
        if (hasSecondLink) {
            fs::create_hard_link(m_path, hard);
        }
        if (hasAttribute) {
            ASSERT_EQ(setxattr(m_path.c_str(), "user.origin", "camera", 6, 0), 0) << "the folder takes no attributes";
        }
        // Where no new file can be made, the file is still saved, if it can be read and written.
        const fs::perms folder = isInClosedFolder ? fs::perms(0500) : fs::perms::owner_all;
        // 0500 allows listing and entering the folder but not creating files in it, so the save
        // has to write into the existing file.
        fs::permissions(m_folder / "", folder);
        // 0604 is a mode that a newly created file does not get under a common umask such as 022,
        // so finding it afterwards shows that it was carried over.
        fs::permissions(m_path, isInClosedFolder ? fs::perms(0600) : fs::perms(0604));
        {
            const CPlainPermissions plain;
            CFeaturePersistence::Save(link, m_map);
        }
        fs::permissions(m_folder / "", fs::perms::owner_all);
        EXPECT_EQ(ToText(ReadFile(m_path)), m_saved);
        EXPECT_EQ(fs::status(m_path).permissions(), isInClosedFolder ? fs::perms(0600) : fs::perms(0604));
        EXPECT_TRUE(fs::is_symlink(link));
        if (hasSecondLink) {
            // The second name must show the new text too, so the save may not put a separate file
            // in place of one that has other links.
            EXPECT_EQ(ToText(ReadFile(hard)), m_saved);
        }
        char attribute[8] = {};
        // getxattr returns the length of the value, 6 for camera, or -1 where the attribute does
        // not exist.
        EXPECT_EQ(getxattr(m_path.c_str(), "user.origin", attribute, sizeof attribute), hasAttribute ? 6 : -1);
    }
    // A device must be written to as it is and not be replaced by a regular file. The check is
    // that nothing is thrown.
    CFeaturePersistence::Save("/dev/null", m_map);
}

TEST_F(FeatureFile, SurvivesARefusedSave) {
    const CCamera camera(Generation_Sequencer, 2, 0);
    // With the sequencer running, Save refuses, which makes this a failure that does not depend on
    // the disk.
    camera.map.Write("SequencerMode", "On");
    const auto refused =
        Raises<RuntimeException>("featurepersistence", 99, "Unable to save features while sequencer mode on.");
    // A link that leads nowhere has the save create its target.
    fs::create_symlink("target", m_folder / "link");
    const std::pair<std::string, std::string> createdByName[] = {{m_path, m_path},
                                                                 {m_folder / "link", m_folder / "target"}};
    for (const auto& [name, created] : createdByName) {
        // A plain reference for the lambda, because capturing a structured binding is not allowed
        // before C++20.
        const std::string& saved = name;
        EXPECT_THAT([&] { CFeaturePersistence::Save(saved, camera.map); }, refused);
        // For the link, exists() looks at the target, so this fails if the refused save left an
        // empty target behind.
        EXPECT_FALSE(fs::exists(created)) << name;
    }
    EXPECT_EQ(fs::read_symlink(m_folder / "link"), "target");
    WriteFile(m_path, ToBytes("last good"));
    EXPECT_THAT([&] { CFeaturePersistence::Save(m_path, camera.map); }, refused);
    EXPECT_EQ(ToText(ReadFile(m_path)), "last good");
}

TEST_F(FeatureFile, ThatFailsLeavesTheFileThatItWasToReplaceAsItWas) {
    // A camera with sets, whose set loads give a moment in the middle of the save.
    CCamera camera(Generation_Sequence, 2, 0);
    const Bytes former = RandomBytes(9000, 1);
    const std::string moved = m_folder / "moved";
    const std::string hard = m_folder / "hard";
    // Each row is a state of the former file that calls for its own way of keeping it: readable,
    // write-only, read-only, or no longer at its name when the save fails.
    struct SFormer {
        const char* what;
        fs::perms permissions;
        bool isRenamedMeanwhile;
    };
    const SFormer formers[] = {
        {"a file", fs::perms(0600), false},
        {"a file that cannot be read", fs::perms(0200), false},
        {"a file that cannot be written", fs::perms(0400), false},
        {"a file that is renamed meanwhile", fs::perms(0600), true},
    };
    for (const bool hasSecondLink : {false, true}) {
        for (const auto& [what, permissions, isRenamedMeanwhile] : formers) {
            // Empties the folder, so that the listing at the end of a round shows that round only.
            for (const fs::directory_entry& entry : fs::directory_iterator(m_folder / "")) {
                fs::remove(entry.path());
            }
            WriteFile(m_path, former);
            fs::permissions(m_path, permissions);
            if (hasSecondLink) {
                fs::create_hard_link(m_path, hard);
            }
            const bool isRenamed = isRenamedMeanwhile;
            // Runs at each set load. The first one moves the file away, and the check keeps later
            // ones from renaming a file that is gone.
            camera.onActivate = [&](std::size_t) {
                if (isRenamed && fs::exists(m_path)) {
                    fs::rename(m_path, moved);
                }
            };
            // Without reading it first, a file of several names cannot be put back.
            const bool isRefused = permissions == fs::perms(0400) || (hasSecondLink && permissions == fs::perms(0200));
            // 488 is the refusal to open the file, before any set is loaded, and 209 the failure
            // of a save that was already under way.
            const unsigned line = isRefused ? 488 : 209;
            {
                const CPlainPermissions plain;
                // The text of a camera with sets is far longer than 50 bytes, so writing it fails.
                const CFileSizeLimit limit(50);
                EXPECT_THAT([&] { CFeaturePersistence::Save(m_path, camera.map); },
                            Raises<RuntimeException>("featurepersistence", line))
                    << what << ", second link " << hasSecondLink;
            }
            const std::string& kept = isRenamed ? moved : m_path;
            // A file with mode 0200 could not be read for the comparison otherwise.
            fs::permissions(kept, fs::perms::owner_all);
            EXPECT_EQ(ReadFile(kept), former) << what << ", second link " << hasSecondLink;
            std::set<std::string> names = {fs::path(kept).filename()};
            if (hasSecondLink) {
                names.insert("hard");
            }
            // An exact match of names, so a leftover temporary file fails the test as much as a
            // lost one does.
            EXPECT_EQ(ListFolder(), names) << what << ", second link " << hasSecondLink;
        }
    }
}

// The name exists when the save begins and is free when it ends. The save has to put its file
// there all the same and leave the renamed one alone.
TEST_F(FeatureFile, ASaveReplacesTheFileThatIsAtTheNameWhenItEnds) {
    CCamera camera(Generation_Sequence, 2, 0);
    WriteFile(m_path, ToBytes("former"));
    const std::string moved = m_folder / "moved";
    camera.onActivate = [&](std::size_t) {
        if (fs::exists(m_path)) {
            fs::rename(m_path, moved);
        }
    };
    CFeaturePersistence::Save(m_path, camera.map);
    EXPECT_EQ(ToText(ReadFile(moved)), "former");
    // This marker shows that the file at the name is the new one with the sets in it.
    EXPECT_NE(ToText(ReadFile(m_path)).find("[SEQUENCE_STEP]"), std::string::npos);
}

TEST_F(FeatureFile, ARefusedSaveLeavesTheFileThatAnotherProgramPutAtTheNameMeanwhile) {
    constexpr int kRounds = 1000;
    const CCamera camera(Generation_Sequencer, 2, 0);
    camera.map.Write("SequencerMode", "On");
    const std::string other = m_folder / "other";
    // O_EXCL makes the first way fail if anything is at the name, so it also catches a refused
    // save that creates the file for a moment and removes it again. The second way replaces
    // whatever is there, and then the save must not delete the newcomer.
    const std::pair<const char*, std::function<bool()>> putters[] = {
        {"creates",
         [&] {
             const int file = open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
             const bool isPut = file >= 0 && write(file, "other", 5) == 5;
             close(file);
             return isPut;
         }},
        {"renames", [&] { return std::rename(other.c_str(), m_path.c_str()) == 0; }},
    };
    for (const auto& [how, put] : putters) {
        const std::function<bool()>& putOther = put;
        int faults = 0;
        for (int round = 0; round < kRounds; ++round) {
            fs::remove(m_path);
            WriteFile(other, ToBytes("other"));
            // Lets both threads start together, so that over many rounds the file arrives at
            // different points of the save.
            std::barrier meeting(2);
            bool isPut = false;
            {
                // Both threads are joined at the end of this block, before isPut and the folder
                // are looked at.
                const std::jthread saver([&] {
                    meeting.arrive_and_wait();
                    try {
                        // Expected to throw, as the sequencer is on. An exception that left the
                        // thread would end the whole program.
                        CFeaturePersistence::Save(m_path, camera.map);
                    } catch (const RuntimeException&) {
                    }
                });
                const std::jthread putter([&] {
                    meeting.arrive_and_wait();
                    isPut = putOther();
                });
            }
            std::set<std::string> names = {fs::path(m_path).filename()};
            // Only the renaming way uses up the file called other. In the creating way it stays in
            // the folder.
            if (std::string_view(how) == "creates") {
                names.insert("other");
            }
            // Counted and reported once, so a failure shows how often the race was lost and not a
            // message for every round.
            faults += !isPut || !fs::exists(m_path) || ToText(ReadFile(m_path)) != "other" || ListFolder() != names;
        }
        EXPECT_EQ(faults, 0) << "rounds of " << kRounds << " in which another program " << how;
    }
}

// Differs from the test of a renamed file in that nothing was at the name when the save began. A
// file that appears there was never meant to be replaced, so the save fails and keeps its hands
// off it.
TEST_F(FeatureFile, ASaveToAMissingNameLeavesTheFileThatAnotherProgramPutThereMeanwhile) {
    CCamera camera(Generation_Sequence, 2, 0);
    camera.onActivate = [&](std::size_t) {
        if (!fs::exists(m_path)) {
            WriteFile(m_path, ToBytes("other"));
        }
    };
    EXPECT_THAT([&] { CFeaturePersistence::Save(m_path, camera.map); },
                Raises<RuntimeException>("featurepersistence", 209,
                                         "The file could not be saved. Another program created a file of that name. "
                                         "The file is '" +
                                             m_path + "'."));
    EXPECT_EQ(ToText(ReadFile(m_path)), "other");
    EXPECT_EQ(ListFolder(), std::set<std::string>{fs::path(m_path).filename()});
}

TEST_F(FeatureFile, ASaveThatIsKilledLeavesTheFileWholeAndNothingBehind) {
    constexpr int kRounds = 100;
    const std::string name = fs::path(m_path).filename();
    // The part of the expected text before the feature line, reused to build the long texts below.
    const std::string header = m_saved.substr(0, m_saved.find("Label"));
    // A fixed seed gives the same delays in each run, though where a kill lands still depends on
    // timing.
    std::minstd_rand random(12);
    std::string former;
    for (int round = 0; round < kRounds; ++round) {
        // Neighboring rounds use different letters, so the old text cannot be mistaken for the new
        // one. The length gives a kill a fair chance to land in the middle of a write.
        const std::string text =
            header + "Label\t" + std::string(400'000, static_cast<char>('a' + round % 26)) + "\r\n";
        // The 6 skips Label and the tab, leaving the 400000 letters of the value.
        m_map.Write("Label", text.substr(header.size() + 6, 400'000));
        {
            CChildProcess saver([&]() -> int {
                for (;;) {
                    CFeaturePersistence::Save(m_path, m_map);
                }
            });
            // The child saves without end, so it is stopped after 0 to 29 milliseconds, wherever
            // it is by then.
            saver.Run(std::chrono::milliseconds(random() % 30));
        }
        // A missing file counts as empty, which equals former until a first save has gone through.
        const std::string saved = fs::exists(m_path) ? ToText(ReadFile(m_path)) : "";
        ASSERT_TRUE(saved == former || saved == text) << "round " << round << ": " << saved.size() << " bytes";
        // Either text may have survived, and whichever did is what the next round has to find or
        // replace.
        former = saved;
    }
    // Taken before the last save, which has to clear away what the killed ones left. The 1 is the
    // saved file itself.
    const std::size_t leftBehind = ListFolder().size() - 1;
    CFeaturePersistence::Save(m_path, m_map);
    EXPECT_EQ(ListFolder(), std::set<std::string>{name}) << leftBehind << " left behind by the killed saves";
}

TEST_F(FeatureFile, WithoutProcASaveStillReplacesTheFileWholeAndLeavesNothingBehind) {
    const std::string name = fs::path(m_path).filename();
    // Runs in a child because unshare affects the process that calls it. Making the mounts private
    // first keeps the cover over /proc from reaching the rest of the system. The exit code carries
    // the result: 0 for success, and the others as listed at the final check.
    CChildProcess withoutProc([&] {
        // In a mount namespace of its own, where an empty folder covers /proc.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("none", "/proc", "tmpfs", 0, nullptr) != 0) {
            return 3;
        }
        CFeaturePersistence::Save(m_path, m_map);
        // The first save meets a missing file and the second an existing one with its own mode, so
        // both ways of finishing are used.
        WriteFile(m_path, ToBytes("former"));
        fs::permissions(m_path, fs::perms(0640));
        CFeaturePersistence::Save(m_path, m_map);
        try {
            // The third save has to fail and leave the text and the mode 0640 of the second one.
            const CFileSizeLimit limit(50);
            CFeaturePersistence::Save(m_path, CCamera(Generation_Sequence, 2, 0).map);
            return 1;
        } catch (const RuntimeException&) {
        }
        const bool isWhole = ToText(ReadFile(m_path)) == m_saved && fs::status(m_path).permissions() == fs::perms(0640);
        return isWhole && ListFolder() == std::set<std::string>{name} ? 0 : 2;
    });
    const int code = withoutProc.Run();
    // Without root, the namespace may simply not be permitted, so the test is skipped. For root
    // the same code is a failure.
    if (code == 3 && geteuid() != 0) {
        GTEST_SKIP() << "no mount namespace to hide /proc in";
    }
    EXPECT_EQ(code, 0) << "1: a save without room succeeded, 2: a file was lost or left behind, 3: no mount namespace";
}

TEST_F(FeatureFile, ASaveRemovesTheNewFilesThatKilledSavesLeftAndNoOthers) {
    const std::string name = fs::path(m_path).filename();
    // Builds names beside the target: a dot, the name of the target and the given end.
    const auto hidden = [&](const std::string& end) { return m_folder / ("." + name + end); };
    // Sets the file times back an hour, as age is what separates an abandoned file from one of a
    // save that has just begun.
    const auto writeOld = [](const std::string& path) {
        WriteFile(path, ToBytes("abandoned"));
        const timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        utimensat(AT_FDCWD, path.c_str(), anHourAgo, 0);
    };
    // Of the files made here, the save removes this one, which is old and unlocked, and the one
    // with the tilde, although that is new. The others stay because one is locked, one is recent,
    // one does not end in eight hex digits and one belongs to another target.
    writeOld(hidden(".0badf00d"));
    writeOld(hidden(".1badf00d"));
    writeOld(hidden(".backup"));
    writeOld(m_folder / ".other.txt.0badf00d");
    WriteFile(hidden(".2badf00d"), ToBytes("a save that has just begun"));
    WriteFile(hidden(".~0badf00d"), ToBytes("given its name at the end of a save"));
    // A save that still runs holds its new file.
    const int held = open(hidden(".1badf00d").c_str(), O_RDONLY | O_CLOEXEC);
    // The exclusive lock is what marks the old file as still in use. It has to last until the save
    // is over.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    CFeaturePersistence::Save(m_path, m_map);
    close(held);
    EXPECT_EQ(ListFolder(), (std::set<std::string>{name, "." + name + ".1badf00d", "." + name + ".2badf00d",
                                                   "." + name + ".backup", ".other.txt.0badf00d"}));
}

TEST_F(FeatureFile, ThatCannotBeOpenedLeavesTheCameraAlone) {
    for (const EGeneration generation : {Generation_Sequencer, Generation_Sequence}) {
        CCamera camera(generation, 3, 0);
        // With seed 0 the widths are 100, 101 and 102, so 777 matches no set and would be lost if
        // the save loaded one before it failed to open the file.
        camera.active[0] = 777;
        const CCamera::Set unsaved = camera.active;
        const std::vector<CCamera::Set> sets = camera.sets;
        // Opening has to come first: reaching a set load at all is a failure here.
        camera.onActivate = [](std::size_t set) { ADD_FAILURE() << "set " << set << " was loaded"; };
        EXPECT_THAT([&] { CFeaturePersistence::Save(m_folder / "missing/file", camera.map); },
                    Raises<RuntimeException>("featurepersistence", 488));
        EXPECT_EQ(camera.active, unsaved);
        EXPECT_EQ(camera.sets, sets);
    }
}

TEST_F(FeatureFile, SurvivesAFullDisk) {
    // The saved text is longer than 50 bytes, so each save through this helper runs out of room.
    const auto saveWithoutRoom = [&] {
        const CFileSizeLimit limit(50);
        CFeaturePersistence::Save(m_path, m_map);
    };
    const auto notSaved = Raises<RuntimeException>(
        "featurepersistence", 234, "The file could not be saved. File too large. The file is '" + m_path + "'.");
    EXPECT_THAT(saveWithoutRoom, notSaved);
    EXPECT_FALSE(fs::exists(m_path));
    // One size below the limit of 50 and two above it: the former content must come back whole
    // even where it could not be written again under the limit.
    for (const std::size_t size : {10, 80, 9000}) {
        WriteFile(m_path, RandomBytes(size, 1));
        EXPECT_THAT(saveWithoutRoom, notSaved);
        EXPECT_EQ(ReadFile(m_path), RandomBytes(size, 1));
    }
    // Writes to /dev/full fail as on a full disk, and as a device it is written to directly.
    EXPECT_THAT([] { CFeaturePersistence::Save("/dev/full", CCamera(Generation_Sequencer, 2, 0).map); },
                Raises<RuntimeException>("featurepersistence", 135,
                                         "The file could not be saved. The disk is full. The file is '/dev/full'."));
}

TEST_F(FeatureFile, ANameThatCannotBeOpenedIsRefused) {
    // An empty name is an argument error with its own line, while a name that cannot be opened
    // gives a RuntimeException below.
    EXPECT_THAT([&] { CFeaturePersistence::Load("", m_map); },
                Raises<InvalidArgumentException>("featurepersistence", 454, "Filename is empty."));
    EXPECT_THAT([&] { CFeaturePersistence::Save("", m_map); },
                Raises<InvalidArgumentException>("featurepersistence", 480));
    // A missing folder and a name that is itself a folder give the same message on loading,
    // without the cause that saving adds.
    for (const std::string& path : {m_folder / "missing/file", m_folder / "."}) {
        EXPECT_THAT([&] { CFeaturePersistence::Load(path, m_map); },
                    Raises<RuntimeException>("featurepersistence", 463, "The file could not opened for reading."));
    }
    fs::create_directory(m_folder / "closed");
    // The folder can be entered but takes no new file, which gives the third cause, Permission
    // denied.
    fs::permissions(m_folder / "closed", fs::perms(0500));
    const std::pair<std::string, const char*> causeByPath[] = {
        {m_folder / "missing/file", "No such file or directory"},
        {m_folder / ".", "Is a directory"},
        {m_folder / "closed/file", "Permission denied"},
    };
    const CPlainPermissions plain;
    for (const auto& [path, cause] : causeByPath) {
        const std::string& name = path;
        EXPECT_THAT([&] { CFeaturePersistence::Save(name, m_map); },
                    Raises<RuntimeException>("featurepersistence", 488,
                                             "The file could not opened for writing. " + std::string(cause) +
                                                 ". The file is '" + path + "'."));
    }
}

TEST_F(FeatureFile, IsSavedAndLoadedInAFolderThatCannotBeListed) {
    const std::string name = fs::path(m_path).filename();
    fs::create_symlink(name, m_folder / "link");
    // 0300 allows entering the folder and creating files but not listing it. A save cannot look
    // for abandoned files then, and that must not make it fail.
    fs::permissions(m_folder / "", fs::perms(0300));
    {
        const CPlainPermissions plain;
        CFeaturePersistence::Save(m_path, m_map);
        m_map.Write("Label", "second");
        // The link has to lead to the same file, so the load below finds second there and
        // overwrites the third that only the map holds.
        CFeaturePersistence::Save(m_folder / "link", m_map);
        m_map.Write("Label", "third");
        CFeaturePersistence::Load(m_path, m_map);
    }
    // Given back before ListFolder, which needs to read the folder.
    fs::permissions(m_folder / "", fs::perms::owner_all);
    EXPECT_EQ(m_map.Read("Label"), "second");
    EXPECT_TRUE(fs::is_symlink(m_folder / "link"));
    EXPECT_EQ(ListFolder(), (std::set<std::string>{"link", name}));
}

}  // namespace
}  // namespace Kavrel::Test
