/*
 * Saves and loads the sets of test cameras of two generations through CFeaturePersistence, and
 * checks which sets the text holds, where a load puts them and what state is left behind. The
 * first two tests go through a file, the others mostly through the in-memory helpers Save and
 * Load. CCamera exposes its stored sets beside its active features, so both can be compared with
 * those of a source camera or a fresh one. Failures are matched by source line as well as by
 * message, so moving lines in the featurepersistence source means updating the numbers here.
 */
#include <kavrel/featurepersistence.h>

#include "features/camera.h"
#include "support/errors.h"
#include "support/files.h"

namespace Kavrel::Test {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr EGeneration kGenerations[] = {Generation_Sequencer, Generation_Sequence};
const std::string kMarker = "[SEQUENCE_STEP]\n";
// Saved text has this line first in a plain bag, and directly after the marker in a set.
const std::string kGuidLine = "# {05D8C294-F295-4dfb-9D01-096BD04049F4}\n";

std::string Save(GenApi::INodeMap* map) {
    GenICam::gcstring text;
    CFeaturePersistence::SaveToString(text, map);
    return text.str();
}

void Load(GenApi::INodeMap* map, const std::string& text, bool validate = true) {
    CFeaturePersistence::LoadFromString(text, map, validate);
}

// The default accepts any message, so Fails(371) checks the exception type, the source and the
// line alone.
auto Fails(unsigned line, const testing::Matcher<std::string>& description = testing::_) {
    return Raises<RuntimeException>("featurepersistence", line, description);
}

TEST(Sets, EverySequencerSetComesBackAndTheCameraIsLeftAsItWas) {
    const CTempFolder folder;
    const CCamera source(Generation_Sequencer, 4, 9);
    CFeaturePersistence::Save(folder / "camera.txt", source.map);
    // The selector's value is not the index of the set: 3 belongs to sets[1] and 5 to sets[2].
    EXPECT_EQ(source.map.Read("SequencerSetSelector"), "3");
    EXPECT_EQ(source.active, source.sets[1]);

    const CCamera target(Generation_Sequencer, 4, 0);
    // The load has to put both values back. It must also activate the set that the selector names,
    // with its new content, which is why sets[2] of the source is expected as active below.
    target.map.Write("SequencerSetSelector", "5");
    target.map.Write("SequencerConfigurationMode", "Off");
    CFeaturePersistence::Load(folder / "camera.txt", target.map);
    EXPECT_EQ(target.sets, source.sets);
    EXPECT_EQ(target.active, source.sets[2]);
    EXPECT_EQ(target.map.Read("SequencerSetSelector") + target.map.Read("SequencerConfigurationMode"), "5Off");
}

TEST(Sets, EverySetOfAnOlderCameraComesBackAndTheSequenceRuns) {
    const CTempFolder folder;
    const CCamera source(Generation_Sequence, 4, 9);
    CFeaturePersistence::Save(folder / "camera.txt", source.map);
    // The last set stays selected and loaded, in configuration mode.
    EXPECT_EQ(source.map.Read("SequenceEnable") + source.map.Read("SequenceConfigurationMode") +
                  source.map.Read("SequenceSetIndex"),
              "1On3");
    // The index of this generation counts from 0, so 3 is the last of the four sets.
    EXPECT_EQ(source.active, source.sets[3]);

    const CCamera target(Generation_Sequence, 4, 0);
    CFeaturePersistence::Load(folder / "camera.txt", target.map);
    EXPECT_EQ(target.sets, source.sets);
    EXPECT_EQ(target.map.Read("SequenceEnable") + target.map.Read("SequenceConfigurationMode"), "1On");
}

TEST(Sets, ASelectorThatShowsOnlyInConfigurationModeGetsEachSetInItsPlace) {
    const CCamera source(Generation_Sequencer, 3, 9);
    // The selector is unavailable while the mode is Off, as it is when the load begins. The load
    // therefore has to switch the mode on before it uses the selector.
    const CCamera target(Generation_Sequencer, 3, 0,
                         {"SequencerSetSelector", Tag("pIsAvailable", "SequencerConfigurationMode")});
    target.map.Write("SequencerConfigurationMode", "Off");
    Load(target.map, Save(source.map));
    EXPECT_EQ(target.sets, source.sets);
}

TEST(Sets, APlainBagOrASingleSetTouchesTheActiveFeaturesOnly) {
    for (const EGeneration generation : kGenerations) {
        const CCamera source(generation, 2, 9);
        EXPECT_THAT(Save(source.map), StartsWith(kMarker + kGuidLine));
        // With its sequence mode switched off, the same camera must save one plain bag without a
        // marker.
        generation == Generation_Sequencer ? source.map.Write("SequencerConfigurationMode", "Off")
                                           : source.map.Write("SequenceEnable", "0");
        const std::string bag = Save(source.map);
        EXPECT_THAT(bag, AllOf(StartsWith(kGuidLine), Not(HasSubstr(kMarker)), Not(HasSubstr("\r"))));

        // A marker in front of a single bag must make no difference: the bag still goes to the
        // active features and not into set 0.
        for (const std::string& text : {bag, kMarker + bag}) {
            const CCamera target(generation, 2, 0);
            Load(target.map, text);
            EXPECT_EQ(target.active, source.active);
            // A fresh camera built from the same arguments shows what untouched sets look like.
            EXPECT_EQ(target.sets, CCamera(generation, 2, 0).sets);
        }
    }
}

TEST(Sets, AreSplitAtMarkersWithoutLosingTheLastLine) {
    const CCamera camera(Generation_Sequencer, 3, 0);
    // Blank stretches between markers count as no set, and a marker line may carry more text, here
    // " 2". So Width 1 goes to set 0 and Width 2, though it lacks a line end, to set 1. Set 2
    // keeps its 102.
    Load(camera.map,
         "\n" + kMarker + kMarker + "\n" + kGuidLine + "\nWidth\t1\n[SEQUENCE_STEP] 2\n" + kGuidLine + "Width\t2");
    EXPECT_EQ(std::tuple(camera.sets[0][0], camera.sets[1][0], camera.sets[2][0]), std::tuple(1, 2, 102));
    // A marker after the text, even without a line end, makes it a sequence of one set. Width 3 is
    // therefore stored in set 0, unlike a bag that only has a marker in front.
    Load(camera.map, kGuidLine + "Width\t3\n[SEQUENCE_STEP]");
    EXPECT_EQ(camera.sets[0][0], 3);
    // Empty text has nothing to apply, so not even a null node map may raise an exception.
    Load(nullptr, "");
}

TEST(Sets, TheFirstSurplusSetFailsBeforeItIsApplied) {
    const CCamera source(Generation_Sequencer, 4, 9);
    const CCamera target(Generation_Sequencer, 2, 0);
    EXPECT_THAT([&] { Load(target.map, Save(source.map)); },
                Fails(371, "SetValue failed for \"SequencerSetSelector\" 5."));
    // Nothing is rolled back: the two sets that fit stay stored. The active features still equal
    // the second set, which shows that no value of the third was written before the selector
    // refused 5.
    EXPECT_THAT(target.sets, testing::ElementsAre(source.sets[0], source.sets[1]));
    EXPECT_EQ(target.active, source.sets[1]);

    const CCamera olderSource(Generation_Sequence, 4, 9);
    const CCamera olderTarget(Generation_Sequence, 2, 0);
    // An older camera gets the index as a feature within the text of each set, so the refusal is
    // reported like that of any other feature, under its name.
    EXPECT_THAT([&] { Load(olderTarget.map, Save(olderSource.map)); }, Fails(64, StartsWith("SequenceSetIndex: ")));
    EXPECT_THAT(olderTarget.sets, testing::ElementsAre(olderSource.sets[0], olderSource.sets[1]));
}

TEST(Sets, TheLoopsEndAtTheLimitsOf64Bits) {
    const auto describe = [](const std::string& limits) {
        const std::string command = Tag("Value", "0") + Tag("CommandValue", "1");
        return Node("Integer", "DeviceSFNCVersionMajor", Tag("Value", "2")) +
               Node("String", "SequencerConfigurationMode", Tag("Value", "On")) +
               Node("Integer", "SequencerSetSelector", Tag("Value", "0") + limits) +
               Node("Command", "SequencerSetLoad", command) + Node("Command", "SequencerSetSave", command);
    };
    // Only INT64_MAX - 1 and INT64_MAX are left as selector values, hence two sets. The increment
    // of 0 has to act as a step of 1, and the loop must stop before it steps past INT64_MAX, which
    // would overflow.
    const CTestMap atTheTop(describe(Tag("Min", std::to_string(INT64_MAX - 1)) + Tag("Inc", "0")));
    const std::string set = kMarker + kGuidLine + "# GenApi persistence file (version 3.1.0)\n# Device = Morvek Test\n";
    EXPECT_EQ(Save(atTheTop), set + set);
    Load(atTheTop, set + set);
    // A third set has no selector value left, so it must fail instead of wrapping around.
    EXPECT_THAT([&] { Load(atTheTop, set + set + set); }, Fails(371));
    // Without limits the selector has no usable number of sets, and the save must end in an
    // exception instead of counting on through the integers.
    EXPECT_THAT([&] { Save(CTestMap(describe(""))); }, Fails(135));
}

TEST(Sets, AFailedSavePutsTheCameraBackAndThrowsTheExceptionItself) {
    for (const EGeneration generation : kGenerations) {
        CCamera camera(generation, 4, 0);
        // The first three sets activate normally, so the failure at set 3 comes when the camera
        // has already been moved away from its initial state.
        camera.onActivate = [](std::size_t set) {
            if (set == 3) {
                throw std::range_error("cable");
            }
        };
        GenICam::gcstring text = "kept";
        EXPECT_THAT([&] { CFeaturePersistence::SaveToString(text, camera.map); },
                    testing::ThrowsMessage<std::range_error>("cable"));
        // The output string is replaced only by a save that succeeds.
        EXPECT_EQ(text, "kept");
        if (generation == Generation_Sequencer) {
            EXPECT_EQ(camera.active, camera.sets[1]);
        } else {
            EXPECT_EQ(camera.map.Read("SequenceEnable"), "1");
        }

        camera.onActivate = [](std::size_t set) { throw AccessException("lost", "set", static_cast<unsigned>(set)); };
        EXPECT_THAT([&] { Save(camera.map); }, Raises<AccessException>("set", 0));
    }
}

TEST(Sets, AFeatureThatIsNotAvailableIsNamed) {
    // A line of 0 means that the call has to succeed without the feature. Without
    // SequenceSetIndex, for instance, a save fails at 196 but a load passes, since an older load
    // takes the index from the text and this text has none.
    const struct {
        EGeneration generation;
        const char* feature;
        const char* failure;
        unsigned saveLine, loadLine;
    } cases[] = {
        {Generation_Sequencer, "SequencerConfigurationMode", "SetValue failed", 0, 358},
        {Generation_Sequencer, "SequencerSetSelector", "SetValue failed", 120, 363},
        {Generation_Sequencer, "SequencerSetLoad", "Execute failed", 126, 420},
        {Generation_Sequencer, "SequencerSetSave", "Execute failed", 0, 387},
        {Generation_Sequence, "SequenceEnable", "SetValue failed", 0, 270},
        {Generation_Sequence, "SequenceSetTotalNumber", "GetValue returned 0", 190, 0},
        {Generation_Sequence, "SequenceSetIndex", "SetValue failed", 196, 0},
        {Generation_Sequence, "SequenceSetLoad", "Execute failed", 200, 0},
        {Generation_Sequence, "SequenceSetStore", "Execute failed", 0, 289},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.feature);
        const CCamera camera(row.generation, 2, 0, {row.feature, Tag("pIsAvailable", "Never")});
        const auto expectLine = [&](unsigned line, const std::function<void()>& call) {
            if (line == 0) {
                EXPECT_NO_THROW(call());
            } else {
                EXPECT_THAT(call, Fails(line, StartsWith(std::string(row.failure) + " for \"" + row.feature + '"')));
            }
        };
        expectLine(row.saveLine, [&] { Save(camera.map); });
        // Two sets are needed here, as a single one would go to the active features and bypass the
        // set commands.
        expectLine(row.loadLine, [&] { Load(camera.map, kMarker + kGuidLine + kMarker + kGuidLine); });
    }
}

TEST(Sets, ABadTextOrValueIsRefused) {
    for (const EGeneration generation : kGenerations) {
        const bool isNewer = generation == Generation_Sequencer;
        const CCamera camera(generation, 2, 0);
        // Height has no tab and no value. The valid Width line before it must not stay applied
        // either, so the active features still equal set 1.
        EXPECT_THAT([&] { Load(camera.map, kGuidLine + "Width\t1\nHeight\n"); },
                    Fails(isNewer ? 380 : 282, "The selected file could not be loaded."));
        EXPECT_EQ(camera.active, camera.sets[1]);

        // The percent sign shows that a name is never used as a format string. Both unknown names
        // must appear in one message, so the load may not stop at the first.
        const std::string unknown = kGuidLine + "100%s\t1\nOther\t1\n";
        EXPECT_THAT([&] { Load(camera.map, unknown); },
                    Fails(64, "100%s: There is no such feature.\nOther: There is no such feature.\n"));
        Load(camera.map, unknown, false);

        // Written out as it is, this value would come back as a second line that sets Width to 1,
        // so the save has to refuse it.
        camera.map.Write("DeviceUserID", "a\nWidth\t1");
        EXPECT_THAT([&] { Save(camera.map); }, Fails(isNewer ? 135 : 209, "The file could not be saved."));
        // Switching the sequence off sends the next save down the plain path, which makes the same
        // check at a line of its own.
        isNewer ? camera.map.Write("SequencerConfigurationMode", "Off") : camera.map.Write("SequenceEnable", "0");
        EXPECT_THAT([&] { Save(camera.map); }, Fails(isNewer ? 170 : 234));
    }
}

TEST(Sets, ANullNodeMapIsRefused) {
    EXPECT_THAT([] { Save(nullptr); }, Raises<InvalidArgumentException>("featurepersistence", 77, "Node map is NULL."));
    EXPECT_THAT([] { Load(nullptr, kGuidLine); }, Raises<InvalidArgumentException>("featurepersistence", 43));
    // The trailing marker selects the path for sets, where a null map is handled as an older
    // camera: 270 is also the line at which SequenceEnable fails in the table above.
    EXPECT_THAT([] { Load(nullptr, kGuidLine + kMarker); }, Fails(270));
}

}  // namespace
}  // namespace Kavrel::Test
