#include <kavrel/featurepersistence.h>

#include <filesystem>

#include "features/camera.h"
#include "support/errors.h"
#include "support/files.h"
#include "support/fulldisk.h"

namespace Kavrel::Test {
namespace {

namespace fs = std::filesystem;

class FeatureFile : public testing::Test {
protected:
    const CTempFolder m_folder;
    const std::string m_path = m_folder / "K\xC3\xA4mera\xFF.txt";
    const CTestMap m_map{Node("String", "Label", Tag("Streamable", "Yes") + Tag("Value", "text"))};
    const std::string m_saved =
        "# {05D8C294-F295-4dfb-9D01-096BD04049F4}\r\n# GenApi persistence file (version 3.1.0)\r\n"
        "# Device = Morvek Test\r\nLabel\ttext\r\n";
};

TEST_F(FeatureFile, IsWrittenWithCrLfAndReadWithEitherLineEnd) {
    CFeaturePersistence::Save(m_path, m_map);
    EXPECT_EQ(ToText(ReadFile(m_path)), m_saved);

    const std::pair<std::string, const char*> valueByLine[] = {
        {"\r\nLabel\ta\r\n\r\n", "a"}, {"\nLabel\tb\n", "b"}, {"\r\nLabel\tc", "c"}, {"\r\nLabel\t\rd\r\r\n", "\rd\r"}};
    for (const auto& [line, value] : valueByLine) {
        WriteFile(m_path, ToBytes("{05D8C294-F295-4dfb-9D01-096BD04049F4}" + line));
        CFeaturePersistence::Load(m_path, m_map);
        EXPECT_EQ(m_map.Read("Label"), value);
    }
}

TEST_F(FeatureFile, ReplacesALongerFileAndKeepsItsLinksAndPermissions) {
    WriteFile(m_path, Bytes(9000, 'x'));
    fs::permissions(m_path, fs::perms(0604));
    fs::create_hard_link(m_path, m_folder / "hard");
    fs::create_symlink(m_path, m_folder / "soft");
    CFeaturePersistence::Save(m_folder / "soft", m_map);
    EXPECT_EQ(ToText(ReadFile(m_folder / "hard")), m_saved);
    EXPECT_EQ(fs::status(m_path).permissions(), fs::perms(0604));
    CFeaturePersistence::Save("/dev/null", m_map);
}

TEST_F(FeatureFile, SurvivesARefusedSave) {
    const CCamera camera(Generation_Sequencer, 2, 0);
    camera.map.Write("SequencerMode", "On");
    const auto refused =
        Raises<RuntimeException>("featurepersistence", 99, "Unable to save features while sequencer mode on.");
    // A link that leads nowhere has the save create its target.
    fs::create_symlink("target", m_folder / "link");
    const std::pair<std::string, std::string> createdByName[] = {{m_path, m_path},
                                                                 {m_folder / "link", m_folder / "target"}};
    for (const auto& [name, created] : createdByName) {
        const std::string& saved = name;
        EXPECT_THAT([&] { CFeaturePersistence::Save(saved, camera.map); }, refused);
        EXPECT_FALSE(fs::exists(created)) << name;
    }
    EXPECT_EQ(fs::read_symlink(m_folder / "link"), "target");
    WriteFile(m_path, ToBytes("last good"));
    EXPECT_THAT([&] { CFeaturePersistence::Save(m_path, camera.map); }, refused);
    EXPECT_EQ(ToText(ReadFile(m_path)), "last good");
}

TEST_F(FeatureFile, ThatCannotBeOpenedLeavesTheCameraAlone) {
    for (const EGeneration generation : {Generation_Sequencer, Generation_Sequence}) {
        CCamera camera(generation, 3, 0);
        camera.active[0] = 777;
        const CCamera::Set unsaved = camera.active;
        const std::vector<CCamera::Set> sets = camera.sets;
        camera.onActivate = [](std::size_t set) { ADD_FAILURE() << "set " << set << " was loaded"; };
        EXPECT_THAT([&] { CFeaturePersistence::Save(m_folder / "missing/file", camera.map); },
                    Raises<RuntimeException>("featurepersistence", 488));
        EXPECT_EQ(camera.active, unsaved);
        EXPECT_EQ(camera.sets, sets);
    }
}

TEST_F(FeatureFile, SurvivesAFullDisk) {
    const auto saveWithoutRoom = [&] {
        const CFileSizeLimit limit(50);
        CFeaturePersistence::Save(m_path, m_map);
    };
    const auto notSaved = Raises<RuntimeException>("featurepersistence", 234, "The file could not be saved.");
    EXPECT_THAT(saveWithoutRoom, notSaved);
    EXPECT_FALSE(fs::exists(m_path));
    for (const std::size_t size : {10, 80, 9000}) {
        WriteFile(m_path, RandomBytes(size, 1));
        EXPECT_THAT(saveWithoutRoom, notSaved);
        EXPECT_EQ(ReadFile(m_path), RandomBytes(size, 1));
    }
    EXPECT_THAT([] { CFeaturePersistence::Save("/dev/full", CCamera(Generation_Sequencer, 2, 0).map); },
                Raises<RuntimeException>("featurepersistence", 135));
}

TEST_F(FeatureFile, ANameThatCannotBeOpenedIsRefused) {
    EXPECT_THAT([&] { CFeaturePersistence::Load("", m_map); },
                Raises<InvalidArgumentException>("featurepersistence", 454, "Filename is empty."));
    EXPECT_THAT([&] { CFeaturePersistence::Save("", m_map); },
                Raises<InvalidArgumentException>("featurepersistence", 480));
    for (const std::string& path : {m_folder / "missing/file", m_folder / "."}) {
        EXPECT_THAT([&] { CFeaturePersistence::Load(path, m_map); },
                    Raises<RuntimeException>("featurepersistence", 463, "The file could not opened for reading."));
        EXPECT_THAT([&] { CFeaturePersistence::Save(path, m_map); },
                    Raises<RuntimeException>("featurepersistence", 488, "The file could not opened for writing."));
    }
}

}  // namespace
}  // namespace Kavrel::Test
