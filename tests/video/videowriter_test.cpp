/*
 * Drives CVideoWriter through its life of settings, Open, Add and Close, and judges it by what
 * ffmpeg and ffprobe read from the file, by the exceptions and by the captured log. Each test gets
 * a new folder and a writer set to 64 x 48 grey pixels at 25 frames per second. Settings can
 * change while the writer is closed and are fixed from Open to Close. Tests that alter the
 * process, such as its environment, working folder or limits, undo this before they end or do it
 * in a child process or thread.
 */
#include <kavrel/videowriter.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "support/errors.h"
#include "support/files.h"
#include "support/fulldisk.h"
#include "support/logcapture.h"
#include "support/process.h"
#include "video/playback.h"
#include "video/variable.h"

namespace Kavrel::Test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr EImageOrientation kTopDown = ImageOrientation_TopDown;
constexpr char kWriteError[] = "Failed to write video data to disk.";
const std::string kLogged = "kavrel.utility.VideoWriter error: ";

// The line is where videowriterimpl throws, which tells apart refusals of the same exception type.
// Moving code there means updating the numbers here. Without a matcher, any description passes.
template <class Exception = RuntimeException>
auto RaisesLine(unsigned line, const testing::Matcher<std::string>& description = testing::_) {
    return Raises<Exception>("videowriterimpl", line, description);
}

/// BGR8 frames without their last line and column, which a Bayer frame does not fill.
Bytes WithoutEdges(const Bytes& frames, std::size_t width, std::size_t height) {
    Bytes inner;
    for (std::size_t line = 0; line < frames.size() / (3 * width); ++line) {
        if (line % height != height - 1) {
            const std::uint8_t* start = &frames[line * 3 * width];
            inner.insert(inner.end(), start, start + 3 * (width - 1));
        }
    }
    return inner;
}

class VideoWriter : public testing::Test {
protected:
    void SetUp() override { m_writer.SetParameter(64, 48, Mono8, 25, 100); }

    // If Add throws, Close is not reached and the writer stays open, which the test of the full
    // disk relies on. With no frames, the file is just opened and closed.
    void Record(const std::string& name, int frames) {
        m_writer.Open(name);
        for (int number = 0; number < frames; ++number) {
            m_writer.Add(MakeScene(Mono8, 64, 48, number));
        }
        m_writer.Close();
    }

    // Members are destroyed in reverse order: the writer goes before the folder that holds its
    // file.
    const CTempFolder m_folder;
    // Non-ASCII bytes, a space, a number pattern as libav knows it and an ending that names no
    // container must all be taken literally.
    const std::string m_path = m_folder / "f\xC3\xBCnf 100%d.bin";
    const CKavrelImage m_grey = MakeScene(Mono8, 64, 48, 0);
    CVideoWriter m_writer;
    CLogCapture m_log;
};

TEST_F(VideoWriter, EveryFrameComesBackInOrderUprightAndInColour) {
    // More frames than the encoder holds back, and a width that libav pads.
    constexpr unsigned kFrames = 72;
    m_writer.SetParameter(70, 50, BayerRG8, 25, 100);
    m_writer.CompressionMode = CompressionMode_Bitrate;
    m_writer.Bitrate = 4'000'000;
    m_writer.Open(m_path);
    Bytes pixels;
    for (unsigned number = 0; number < kFrames; ++number) {
        const CKavrelImage scene = MakeScene(BGR8, 70, 50, number);
        Append(pixels, BytesOf(scene));
        // Frames take turns between a Bayer picture and a padded BGR8 picture stored upside down.
        // Both show the same scene, so one list of upright BGR8 frames serves as reference for all
        // of them.
        if (number % 2 == 0) {
            m_writer.Add(MakeScene(BayerRG8, 70, 50, number));
            continue;
        }
        Bytes flipped;
        // Lines are copied from 49 down to 0. Each has 3 * 70 = 210 bytes and one byte of padding,
        // which matches the 1 passed to Add.
        for (std::uint32_t y = 50; y-- > 0;) {
            const auto* line = static_cast<const std::uint8_t*>(scene.GetBuffer()) + y * 210;
            Append(flipped, {line, line + 210});
            flipped.push_back(0);
        }
        m_writer.Add(flipped.data(), flipped.size(), BGR8, 70, 50, 1, ImageOrientation_BottomUp);
    }
    m_writer.Close();

    EXPECT_LE(GetLargestDifference(WithoutEdges(Decode(m_path, "bgr24"), 70, 50), WithoutEdges(pixels, 70, 50)), 10);
    EXPECT_EQ(Probe(m_path, "stream=codec_name,width,height,pix_fmt"), "h264,70,50,yuv420p");
    EXPECT_EQ(m_writer.FrameCount.GetValue(), kFrames);
    const Bytes file = ReadFile(m_path);
    // An MP4 box starts with four bytes of size before its name, so the trailer begins 4 bytes
    // before the last "moov". The count stops there, even after Close.
    EXPECT_EQ(m_writer.BytesWritten.GetValue(), ToText(file).rfind("moov") - 4) << "all but the trailer";
    // The file carries the encoder's settings as text, with the rate in thousands of bits:
    // 4'000'000 becomes 4000.
    EXPECT_THAT(ToText(file), HasSubstr(" bitrate=4000 "));
}

TEST_F(VideoWriter, APlanarFrameIsOnlyMappedToVideoLevels) {
    // One byte per pixel for luma, then two chroma planes of half the width and height: 3072 + 768
    // + 768 = 4608 bytes. The extreme values 255, 0 and 255 must come out as 235, 16 and 240.
    Bytes planes(64 * 48, 255);
    Append(planes, Bytes(32 * 24, 0));
    Append(planes, Bytes(32 * 24, 255));
    const CGuardedBuffer frame(planes);
    EXPECT_TRUE(m_writer.CanAddWithoutConversion(YCbCr420_8_Planar, 64, 48, 0, kTopDown));
    // The answer depends on the size as well as on the type: 46 lines do not match the 48 that are
    // set.
    EXPECT_FALSE(m_writer.CanAddWithoutConversion(YCbCr420_8_Planar, 64, 46, 0, kTopDown));
    EXPECT_FALSE(m_writer.CanAddWithoutConversion(m_grey));
    m_writer.ThreadCount = 1;
    m_writer.Open(m_path);
    m_writer.Add(frame.data(), frame.size(), YCbCr420_8_Planar, 64, 48, 0, kTopDown);
    m_writer.Close();

    Bytes expected(64 * 48, 235);
    Append(expected, Bytes(32 * 24, 16));
    Append(expected, Bytes(32 * 24, 240));
    EXPECT_LE(GetLargestDifference(Decode(m_path, "yuv420p"), expected), 1);
    // The mapping must go to memory of the writer's own, as the caller's frame may not change.
    EXPECT_EQ(frame.Content(), planes);
    EXPECT_THAT(ToText(ReadFile(m_path)), testing::AllOf(HasSubstr(" threads=1 "), HasSubstr(" bitrate=19 ")));
}

TEST_F(VideoWriter, PlaysAtTheRateAskedForToTheEndOfTheLastFrame) {
    // The duration is the number of frames divided by the rate, so the last frame counts in full:
    // one frame at 25 lasts 0.04 seconds, not 0. A rate becomes a fraction, exact where possible.
    // 30.0003 would need 300003/10000 and gets the close 65521/2184 instead, about 30.00046.
    const struct {
        double rate;
        int frames;
        const char* rateDurationAndFrames;
    } cases[] = {
        {29.97, 10, "2997/100,0.333667,10"},
        {30000.0 / 1001, 3, "30000/1001,0.100100,3"},
        {25, 1, "25/1,0.040000,1"},
        {0.5, 2, "1/2,4.000000,2"},
        {0.001, 7, "1/1000,7000.000000,7"},
        {1000, 7, "1000/1,0.007000,7"},
        {30.0003, 2, "65521/2184,0.066666,2"},
    };
    for (const auto& c : cases) {
        m_writer.PlaybackFrameRate = c.rate;
        Record(m_path, c.frames);
        EXPECT_EQ(Probe(m_path, "stream=avg_frame_rate,duration,nb_read_packets"), c.rateDurationAndFrames);
        // Grey takes one byte per pixel, so the size shows that no frame was dropped or repeated.
        EXPECT_EQ(Decode(m_path, "gray").size(), c.frames * m_grey.GetImageSize()) << c.rate;
        // The same writer records each case, so this also shows that the count starts anew with
        // each recording.
        EXPECT_EQ(m_writer.FrameCount.GetValue(), c.frames);
    }
}

TEST_F(VideoWriter, TheNameIsAlwaysThatOfAFile) {
    const std::filesystem::path former = std::filesystem::current_path();
    std::filesystem::current_path(m_folder / "");
    // As a path, the second name below is a file in a folder called "tcp:", because repeated
    // slashes count as one. The folder must exist first.
    std::filesystem::create_directory("tcp:");
    // libav would read these beginnings as protocols and, for the first, write to standard output.
    for (const char* name : {"pipe:1", "tcp://127.0.0.1:9", "file:x"}) {
        EXPECT_NO_THROW(Record(name, 1));
        EXPECT_TRUE(std::filesystem::is_regular_file(name)) << name;
    }
    // The working folder belongs to the whole process, so later tests would otherwise start in a
    // folder that is gone.
    std::filesystem::current_path(former);
}

TEST_F(VideoWriter, SetParameterStopsAtTheFirstBadValue) {
    // The returned function runs after this call has ended, so it holds copies of the arguments.
    const auto set = [&](std::uint32_t width, std::uint32_t height, EPixelType type, double rate, unsigned quality) {
        return [=, this] { m_writer.SetParameter(width, height, type, rate, quality); };
    };
    EXPECT_THAT(set(0, 8, Mono8, 25, 90), RaisesLine<InvalidArgumentException>(118));
    EXPECT_THAT(set(8, 0x80000000, Mono8, 25, 90), RaisesLine<InvalidArgumentException>(120));
    // Width and height are taken before the pixel type is checked, so 16 and 6 remain although the
    // call fails.
    EXPECT_THAT(set(16, 6, YCbCr422_8_Planar, 25, 90), RaisesLine<InvalidArgumentException>(122));
    EXPECT_EQ(m_writer.Width.GetValue(), 16);
    EXPECT_EQ(m_writer.Height.GetValue(), 6);
    // The range reaches from 0.001 to 1000. NaN compares false with both ends, so a check that
    // merely asks whether the rate is too low or too high would let it through.
    for (const double rate : {0.0005, 2000.0, std::nan("")}) {
        EXPECT_THAT(set(8, 8, YCbCr420_8_Planar, rate, 90), RaisesLine<InvalidArgumentException>(124));
    }
    // The mode is switched to quality before the quality itself is checked. After 101 is refused,
    // the mode has changed and the quality is still the 100 from SetUp.
    m_writer.CompressionMode = CompressionMode_Bitrate;
    EXPECT_THAT(set(10, 12, Mono8, 50, 101), RaisesLine<InvalidArgumentException>(127));
    EXPECT_EQ(m_writer.Height.GetValue(), 12);
    EXPECT_EQ(m_writer.PlaybackFrameRate.GetValue(), 50);
    EXPECT_EQ(m_writer.CompressionMode.GetValue(), CompressionMode_Quality);
    EXPECT_EQ(m_writer.Quality.GetValue(), 100);
    EXPECT_THAT(m_log.Take(), IsEmpty());
}

TEST_F(VideoWriter, SetParameterRefusesASideOfOnePixelAndSaysWhy) {
    // A side of one pixel is looked for before a side of zero, so 0 x 1 gets this message, while 0
    // x 8 in the test above is refused at a later line.
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{1, 48}, {64, 1}, {1, 1}, {0, 1}};
    for (const auto& [width, height] : sizes) {
        const std::uint32_t videoWidth = width;
        const std::uint32_t videoHeight = height;
        EXPECT_THAT([&] { m_writer.SetParameter(videoWidth, videoHeight, Mono8, 50, 90); },
                    RaisesLine<InvalidArgumentException>(
                        116, "Width and height for video writer cannot be set to " + std::to_string(width) + " x " +
                                 std::to_string(height) + ". A video needs both to be at least 2."));
    }
    // Here nothing is taken over, not even the good side or the new rate, because the check comes
    // before the first assignment.
    EXPECT_EQ(m_writer.Width.GetValue(), 64);
    EXPECT_EQ(m_writer.Height.GetValue(), 48);
    EXPECT_EQ(m_writer.PlaybackFrameRate.GetValue(), 25);
    EXPECT_THAT(m_log.Take(), IsEmpty());
    EXPECT_NO_THROW(Record(m_path, 1)) << "with the settings before";
}

TEST_F(VideoWriter, WithoutProcItSaysWhatIsMissingAndLeavesTheEarlierFileWhole) {
    const std::string missing =
        "Error opening video file. libav reaches it through /proc/self/fd, which is missing: /proc must be mounted.";
    const Bytes earlier = ToBytes("an earlier recording");
    WriteFile(m_path, earlier);
    // The mounts are made private before the empty folder is mounted. Otherwise the new mount
    // could spread to the namespace outside and hide /proc from other programs.
    CChildProcess withoutProc([&] {
        // In a mount namespace of its own, where an empty folder covers /proc.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("none", "/proc", "tmpfs", 0, nullptr) != 0) {
            return 3;
        }
        try {
            m_writer.Open(m_path);
        } catch (const RuntimeException& error) {
            return error.GetSourceLine() == 512 && error.GetDescription() == missing ? 0 : 1;
        }
        return 2;
    });
    // The child reports by its exit code: 0 for the expected error, 1 for a different one, 2 if
    // Open succeeded and 3 if /proc could not be hidden.
    const int code = withoutProc.Run();
    // Only a program without privileges may be denied a mount namespace; as root, the test must not skip itself.
    if (code == 3 && geteuid() != 0) {
        GTEST_SKIP() << "no mount namespace to hide /proc in";
    }
    EXPECT_EQ(code, 0) << "3: no mount namespace to hide /proc in";
    EXPECT_EQ(ReadFile(m_path), earlier);
}

TEST_F(VideoWriter, AnOpenRefusedBeforeItWritesLeavesTheEarlierFileWhole) {
    const Bytes earlier = ToBytes("an earlier recording");
    WriteFile(m_path, earlier);
    // This matters to the last case. The others must be refused at lines before 510, where opening
    // the file fails.
    ASSERT_EQ(chmod(m_path.c_str(), 0444), 0);
    // The writer looks for libav when it is constructed. It is built while the variable points to
    // an empty folder and has to outlive that scope, which is why it sits in an optional.
    std::optional<CVideoWriter> unsupported;
    {
        const CScopedVariable libav("KAVREL_LIBAV_DIR", m_folder / "");
        unsupported.emplace();
        unsupported->SetParameter(64, 48, Mono8, 25, 90);
    }
    // Setting the features one by one goes around the checks of SetParameter, so an unsuitable
    // size gets as far as Open.
    const auto withSize = [&](std::uint32_t width, std::uint32_t height) {
        return [&, width, height] {
            m_writer.Width = width;
            m_writer.Height = height;
            m_writer.Open(m_path);
        };
    };
    const struct {
        const char* refusal;
        std::function<void()> open;
        unsigned line;
        testing::Matcher<std::string> description = testing::_;
    } cases[] = {
        {"an odd width", withSize(63, 48), 496},
        {"a size that the codec refuses", withSize(65536, 65536), 498},
        {"no libav", [&] { unsupported->Open(m_path); }, 164},
        {"a file that the caller may not write",
         [&] {
             const CPlainPermissions plain;
             withSize(64, 48)();
         },
         510, "Error opening video file. Permission denied."},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(c.open, RaisesLine(c.line, c.description)) << c.refusal;
        EXPECT_EQ(ReadFile(m_path), earlier) << c.refusal;
    }
}

TEST_F(VideoWriter, ThreadCountIsAtFirstTheNumberOfProcessorsThatItMayRunOn) {
    cpu_set_t usable;
    ASSERT_EQ(sched_getaffinity(0, sizeof usable, &usable), 0);
    EXPECT_EQ(m_writer.ThreadCount.GetValue(), CPU_COUNT(&usable));
    std::vector<int> processors;
    for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
        if (CPU_ISSET(processor, &usable)) {
            processors.push_back(processor);
        }
    }
    // Fewer than the machine has, as in a container.
    for (const std::size_t count : {std::size_t{1}, std::size_t{2}}) {
        // With one processor neither count is tried, and with two just the first, since the set
        // must be smaller than the usual one.
        if (count >= processors.size()) {
            continue;
        }
        // Affinity belongs to a thread, so the narrower set ends with this one and the rest of the
        // tests keep theirs. The writer must be constructed inside the thread to see it.
        std::thread([&] {
            cpu_set_t fewer;
            CPU_ZERO(&fewer);
            for (std::size_t index = 0; index < count; ++index) {
                CPU_SET(processors[index], &fewer);
            }
            ASSERT_EQ(sched_setaffinity(0, sizeof fewer, &fewer), 0);
            CVideoWriter writer;
            EXPECT_EQ(writer.ThreadCount.GetValue(), count);
        }).join();
    }
}

TEST_F(VideoWriter, SettingsAreLockedWhileItIsOpen) {
    m_writer.Open(m_path);
    // Open has already written the file header.
    EXPECT_GT(m_writer.BytesWritten.GetValue(), 0);
    EXPECT_THROW(m_writer.Width = 32, AccessException);
    EXPECT_THAT([&] { m_writer.SetParameter(32, 32, Mono8, 25, 90); }, RaisesLine(113));
    EXPECT_THAT([&] { m_writer.Open(m_path); }, RaisesLine(147));

    // The node behind the feature has no lock, and must not talk the writer into reading a larger frame than it got.
    dynamic_cast<GenApi::IInteger&>(*m_writer.GetNodeMap().GetNode("HeightValue")).SetValue(2);
    // The writer compares with the height of 48 that it had on opening, not with the 2 now in the
    // node.
    EXPECT_THAT([&] { m_writer.Add(MakeScene(Mono8, 64, 2, 0)); }, RaisesLine<InvalidArgumentException>(243));
    EXPECT_FALSE(m_writer.CanAddWithoutConversion(YCbCr420_8_Planar, 64, 2, 0, kTopDown));
    EXPECT_TRUE(m_writer.CanAddWithoutConversion(YCbCr420_8_Planar, 64, 48, 0, kTopDown));
    m_writer.Close();
    // Once closed, the writer goes by the node again, so the 2 set in the meantime counts.
    EXPECT_TRUE(m_writer.CanAddWithoutConversion(YCbCr420_8_Planar, 64, 2, 0, kTopDown));
    EXPECT_NO_THROW(m_writer.Width = 32);
}

TEST_F(VideoWriter, AFailedOpenLeavesItClosedAndLibavSaysNothing) {
    const std::string pipe = m_folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string notOpened = "Error opening video file. ";
    CChildProcess withoutReader([&] {
        try {
            m_writer.Open(pipe);
        } catch (const RuntimeException& error) {
            return error.GetSourceLine() == 510 && error.GetDescription() == notOpened + "Nobody reads the pipe." ? 0
                                                                                                                  : 1;
        }
        return 2;
    });
    EXPECT_EQ(withoutReader.Run(), 0) << "a pipe that nobody reads";
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    const std::string folder = m_folder / "folder";
    std::filesystem::create_directory(folder);
    const std::string odd = "Could not open codec. H.264 needs an even width and height, and ";
    // The sizes are set without SetParameter, so Open has to refuse 64 x 1 by itself. 65536 x
    // 65536 is even on both sides and passes the first codec check, but has 2^32 pixels, one more
    // than 32 bits can count.
    const struct {
        std::uint32_t width, height;
        std::string name;
        unsigned line;
        testing::Matcher<std::string> description = testing::_;
    } cases[] = {{64, 1, m_path, 141},
                 {63, 48, m_path, 496, odd + "63 x 48 is not."},
                 {64, 47, m_path, 496, odd + "64 x 47 is not."},
                 {65536, 65536, m_path, 498,
                  "Could not open codec. This is caused by wrong AVCodecContext settings. libav takes no frame of "
                  "65536 x 65536 pixels."},
                 {64, 48, "/nowhere/x", 510, notOpened + "No such file or directory."},
                 {64, 48, "", 510, notOpened + "No such file or directory."},
                 {64, 48, folder, 510, notOpened + "Is a directory."},
                 {64, 48, "/dev/full", 526, "Could not write video file header. No space left on device."},
                 {64, 48, pipe, 526, "Could not write video file header. An MP4 file cannot go to a pipe."}};

    // libav writes its messages to standard error by default, so the captured text must stay empty
    // through the failures and the good recordings after them.
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        m_writer.Width = c.width;
        m_writer.Height = c.height;
        EXPECT_THAT([&] { m_writer.Open(c.name); }, RaisesLine(c.line, c.description));
        // Take empties the log, so each failure must have left exactly one line of its own.
        EXPECT_THAT(m_log.Take(), ElementsAre(testing::StartsWith(kLogged)));
        EXPECT_FALSE(m_writer.IsOpen());
    }
    EXPECT_FALSE(std::filesystem::exists(m_path));
    // The last case has set 64 x 48 again, so the same writer can record without a new
    // SetParameter.
    Record(m_path, 3);
    Record(m_path, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    close(reader);
}

TEST_F(VideoWriter, ARecordingIsKeptFromOtherWritersUntilItIsClosed) {
    const auto openAnother = [&] {
        CVideoWriter other;
        other.SetParameter(64, 48, Mono8, 25, 90);
        other.Open(m_path);
    };
    CChildProcess otherProcess([&] { return ExitCodeOfFailure(openAnother, 506); });
    m_writer.Open(m_path);
    m_writer.Add(m_grey);
    const Bytes recorded = ReadFile(m_path);
    // Classic fcntl locks belong to a process and would not hold off a second writer in the same
    // one, so both situations are tried.
    EXPECT_THAT(openAnother, RaisesLine(506, "Error opening video file. Another writer is recording it."))
        << "in this process";
    EXPECT_EQ(otherProcess.Run(), 0) << "in another";
    // Neither refused writer may have emptied the file or added to it.
    EXPECT_EQ(ReadFile(m_path), recorded);
    m_writer.Add(m_grey);
    m_writer.Close();
    EXPECT_EQ(Probe(m_path, "stream=nb_read_packets"), "2");
    EXPECT_NO_THROW(openAnother()) << "once it is closed";
}

TEST_F(VideoWriter, RefusedFramesLeaveTheRecordingAlone) {
    // 6144 bytes cover every size passed with this buffer, so a wrong size is refused by the
    // writer's check alone.
    const Bytes planes(64 * 48 * 2);
    const auto add = [&](std::size_t size, std::uint32_t width, std::size_t padding, EImageOrientation orientation) {
        return [=, this, &planes] {
            m_writer.Add(planes.data(), size, YCbCr420_8_Planar, width, 48, padding, orientation);
        };
    };
    EXPECT_THAT([&] { m_writer.Add(m_grey); }, RaisesLine(222));
    m_writer.Open(m_path);
    EXPECT_THAT([&] { m_writer.Add(nullptr, 9999, Mono8, 64, 48, 0, kTopDown); },
                RaisesLine<InvalidArgumentException>(229));
    EXPECT_THAT(add(4608, 62, 0, kTopDown),
                RaisesLine<InvalidArgumentException>(236, HasSubstr("62, expected width is 64")));
    // A frame needs 64 * 48 * 3 / 2 = 4608 bytes; this is one byte less.
    EXPECT_THAT(add(4607, 64, 0, kTopDown), RaisesLine<InvalidArgumentException>(260, HasSubstr("size is 4608.")));
    const std::string notTopDownAndUnpadded =
        "Cannot convert source pixel type -2113142720 to destination pixel type 0. A frame of this type must be "
        "top-down and without padding.";
    EXPECT_THAT(add(6144, 64, 2, kTopDown), RaisesLine<InvalidArgumentException>(700, notTopDownAndUnpadded));
    EXPECT_THAT(add(4608, 64, 0, ImageOrientation_BottomUp),
                RaisesLine<InvalidArgumentException>(700, notTopDownAndUnpadded));
    EXPECT_THAT([&] { m_writer.Add(planes.data(), planes.size(), YCbCr422_8_Planar, 64, 48, 0, kTopDown); },
                RaisesLine<InvalidArgumentException>(
                    286, "Cannot convert source pixel type -2112880574 to destination pixel type 0."));
    // There were seven refusals so far. The next two, an empty image and a buffer of 100 bytes
    // where 3072 are needed, leave nothing in the log.
    EXPECT_EQ(m_log.Take().size(), 7U);
    EXPECT_THAT([&] { m_writer.Add(CKavrelImage()); }, RaisesLine<InvalidArgumentException>(385));
    EXPECT_THROW(m_writer.Add(planes.data(), 100, Mono8, 64, 48, 0, kTopDown), InvalidArgumentException);
    EXPECT_THAT(m_log.Take(), IsEmpty());

    m_writer.Add(m_grey);
    m_writer.Close();
    // One frame of 1/25 second: nothing of the refused frames got into the file.
    EXPECT_EQ(Probe(m_path, "stream=duration,nb_read_packets"), "0.040000,1");
}

TEST_F(VideoWriter, AFullDiskIsReportedByAddByCloseAndByTheDestructor) {
    // The limit below comes from the size of a first recording, so a second one of the same frames
    // must come out equally long.
    m_writer.ThreadCount = 1;
    Record(m_path, 3);
    const std::int64_t withoutTrailer = m_writer.BytesWritten.GetValue();
    const std::ptrdiff_t files = CountOpenFiles();
    {
        // The three frames fit, but the trailer needs more than 10 bytes, so the error comes from
        // Close. The writer is closed nevertheless.
        const CFileSizeLimit limit(withoutTrailer + 10);
        // The limit stands for a full disk, and says so in its own words.
        const std::string full = std::string(kWriteError) + " File too large.";
        EXPECT_THAT([&] { Record(m_path, 3); }, RaisesLine(362, full));
        EXPECT_EQ(m_writer.FrameCount.GetValue(), 3);
        EXPECT_FALSE(m_writer.IsOpen());

        // Now Add runs into the limit. Record is left before its Close, so the writer is still
        // open. Closing it reports the same error again, yet unlocks the settings.
        EXPECT_THAT([&] { Record(m_path, 200); }, RaisesLine(362, full));
        EXPECT_TRUE(m_writer.IsOpen());
        EXPECT_THAT([&] { m_writer.Close(); }, RaisesLine(362, full));
        EXPECT_NO_THROW(m_writer.Width = 64);
    }
    {
        const CFileSizeLimit limit(100);
        // Declared after the limit and therefore destroyed before it, so the destructor still
        // meets the full disk. Open and Add raise nothing here, and the error appears in the log
        // when the scope ends.
        CVideoWriter unclosed;
        unclosed.SetParameter(64, 48, Mono8, 25, 90);
        unclosed.Open(m_path);
        unclosed.Add(m_grey);
        EXPECT_THAT(m_log.Take(), ElementsAre(HasSubstr("LibavAdapter info")));
    }
    EXPECT_THAT(m_log.Take(), ElementsAre(kLogged + kWriteError + " File too large."));
    // The failed recordings must not leave file descriptors open.
    EXPECT_EQ(CountOpenFiles(), files);
}

TEST_F(VideoWriter, WithoutLibavItRefusesToOpen) {
    // Asked before the variable changes, because the answer is kept for the whole process. The
    // last line of the test gets the same answer although libav can no longer be found.
    ASSERT_TRUE(CVideoWriter::IsSupported());
    const CScopedVariable libav("KAVREL_LIBAV_DIR", m_folder / "");
    CVideoWriter unsupported;
    EXPECT_EQ(m_log.Take().back(),
              "kavrel.utility.VideoWriter warning: VideoWriter could not find files from Quelmix.");
    unsupported.SetParameter(64, 48, Mono8, 25, 90);
    EXPECT_THAT([&] { unsupported.Open(m_path); }, RaisesLine(164));
    EXPECT_THAT([&] { unsupported.Add(m_grey); }, RaisesLine(222));
    unsupported.Close();
    EXPECT_TRUE(CVideoWriter::IsSupported()) << "the first answer stands";
}

TEST(VideoWriterDeathTest, WithoutLibavItIsUnsupported) {
    // A new process, in which nobody has asked before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const CScopedVariable libav("KAVREL_LIBAV_DIR", "/nowhere");
    // The exit code carries the answer, 0 for unsupported, and the warning must appear on the
    // child's standard error.
    EXPECT_EXIT(std::_Exit(CVideoWriter::IsSupported() ? 1 : 0), testing::ExitedWithCode(0), "could not find files");
}

TEST_F(VideoWriter, StatisticsMayBePolledWhileOtherWritersComeAndGo) {
    constexpr int kFrames = 150;
    // The poller is stopped and joined by its destructor at the end of the test, so it reads
    // through opening, recording and closing.
    const std::jthread poller([&](const std::stop_token& stop) {
        std::int64_t frames = 0;
        std::int64_t bytes = 0;
        while (!stop.stop_requested()) {
            // exchange stores a new reading and returns the one from the round before, which may
            // not exceed another new reading. This holds because the writer records just once
            // here; a second recording would start the count again.
            EXPECT_LE(std::exchange(frames, m_writer.FrameCount.GetValue()), m_writer.FrameCount.GetValue());
            EXPECT_LE(std::exchange(bytes, m_writer.BytesWritten.GetValue()), m_writer.BytesWritten.GetValue());
            EXPECT_EQ(m_writer.Width.GetValue(), 64);
        }
    });
    std::jthread neighbour([&] {
        for (int round = 0; round < 3; ++round) {
            // Each round destroys its writer, which closes the file and lets the next round open
            // the same name.
            CVideoWriter other;
            other.SetParameter(64, 48, Mono8, 25, 90);
            other.Open(m_folder / "other.mp4");
            other.Add(m_grey);
        }
    });
    Record(m_path, kFrames);
    // The last of the other writers must be gone before its file is probed.
    neighbour.join();
    EXPECT_EQ(m_writer.FrameCount.GetValue(), kFrames);
    EXPECT_EQ(Probe(m_folder / "other.mp4", "stream=nb_read_packets"), "1") << "closed by its destructor";
}

}  // namespace
}  // namespace Kavrel::Test
