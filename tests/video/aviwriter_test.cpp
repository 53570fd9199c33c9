/*
 * Records AVI files with CAviWriter and checks them from two sides: the playback helpers decode or
 * probe the file, and ReadIndex walks its raw chunks. The fixture gives each test a new folder, a
 * file name, a log capture and a writer; Record makes the standard recording of four frames.
 * Refusals are pinned by source file and line as well as by text, so moving the throwing lines of
 * the writer means changing the numbers here. Tests of a refused Open first write a one-byte file
 * at the name and expect that byte to be there afterwards.
 */
#include <kavrel/aviwriter.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <barrier>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <thread>

#include "support/errors.h"
#include "support/files.h"
#include "support/fulldisk.h"
#include "support/logcapture.h"
#include "support/process.h"
#include "video/playback.h"

namespace Kavrel::Test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr EImageOrientation kTopDown = ImageOrientation_TopDown;
constexpr EImageOrientation kBottomUp = ImageOrientation_BottomUp;
// The tests fill the disk with a limit of the file's size, of which the system says this.
constexpr char kWriteError[] = "Failed to write AVI frame. hr=-2147205010 (0x8004406e). File too large.";
constexpr char kIndexError[] =
    "Failed to write the index of the AVI file. The file plays without it. hr=-2147205010 (0x8004406e). File too "
    "large.";
const std::string kFileError = "Cannot create AVI file '";
const std::string kLogged = "kavrel.utility.AviWriter error: ";

// The stream types with the names of the same layouts in ffmpeg. They have 1, 3 and 4 bytes per
// pixel, so at the width of 61 that Record uses a line needs 3, 1 and 0 bytes of padding.
constexpr struct {
    EPixelType type;
    const char* ffmpegName;
} kStreamTypes[] = {{Mono8, "gray"}, {BGR8, "bgr24"}, {BGRa8, "bgra"}};

/// The same picture as a bitmap holds it.
CKavrelImage ToBitmapLayout(const CKavrelImage& picture, EImageOrientation orientation) {
    const std::uint32_t height = picture.GetHeight();
    // Takes the picture to have no padding of its own, as the size is simply divided by the
    // height. A BGR8 line of 61 pixels has 183 bytes, and the stride rounds that up to the next
    // multiple of four, 184.
    const std::size_t line = picture.GetImageSize() / height;
    const std::size_t stride = (line + 3) / 4 * 4;
    // Padding is filled with a value other than zero, so that padding taken for pixels shows up in
    // a comparison.
    Bytes bits(stride * height, 0xEE);
    for (std::size_t y = 0; y < height; ++y) {
        std::memcpy(&bits[stride * (orientation == kTopDown ? y : height - 1 - y)],
                    static_cast<const std::uint8_t*>(picture.GetBuffer()) + line * y, line);
    }
    CKavrelImage image;
    image.CopyImage(bits.data(), bits.size(), picture.GetPixelType(), picture.GetWidth(), height, stride - line,
                    orientation);
    return image;
}

// The code is read as four characters, so an uncompressed stream is "DIB " with its trailing
// space.
SAviCompressionOptions Codec(const char* code, Win::DWORD quality = Win::ICQUALITY_DEFAULT) {
    SAviCompressionOptions options;
    options.CompressionOptions = {Win::mmioFOURCC(code[0], code[1], code[2], code[3]), quality};
    return options;
}

// The four bytes are taken in the machine's order, which matches the little-endian words of a RIFF
// file on a little-endian machine. A short or failed read fails the test but still returns, so the
// caller goes on with a wrong word.
std::uint32_t WordAt(const std::string& path, std::uint64_t offset) {
    std::uint32_t word = 0;
    const int file = open(path.c_str(), O_RDONLY);
    EXPECT_EQ(pread(file, &word, sizeof word, static_cast<off_t>(offset)), 4);
    close(file);
    return word;
}

/// Checks the file's size and that each entry of its index leads to its chunk, which players do not insist on.
/// Returns a letter for each sample: "K" for a key frame, "f" for another frame, "-" for none.
std::string ReadIndex(const std::string& path) {
    const std::uint64_t size = std::filesystem::file_size(path);
    // A RIFF size leaves out the eight bytes of its own identifier and size.
    EXPECT_EQ(WordAt(path, 4), size - 8);
    // The header list starts at 12 and its size is at 16, so its content starts at 20 and the next
    // list follows directly after it. That must be the list of samples: a filler chunk between the
    // two would break this walk.
    const std::uint64_t samples = 20 + WordAt(path, 16);
    const std::uint64_t index = samples + 8 + WordAt(path, samples + 4);
    EXPECT_EQ(WordAt(path, index), Win::mmioFOURCC('i', 'd', 'x', '1'));
    // The index has to be the last chunk and to end exactly at the end of the file.
    EXPECT_EQ(index + 8 + WordAt(path, index + 4), size);

    std::string letters;
    // An entry has 16 bytes: the chunk's identifier, flags, offset and size, in that order. The
    // offset counts from the list's type word, which is eight bytes into the list.
    for (std::uint64_t entry = index + 8; entry < size; entry += 16) {
        const std::uint64_t chunk = samples + 8 + WordAt(path, entry + 8);
        EXPECT_EQ(WordAt(path, chunk), WordAt(path, entry));
        EXPECT_EQ(WordAt(path, chunk + 4), WordAt(path, entry + 12));
        // The size is tested first, so an empty sample gives "-" whatever its flags say. A flag
        // word of exactly 0x10 marks a key frame.
        letters += WordAt(path, entry + 12) == 0 ? '-' : WordAt(path, entry + 4) == 0x10 ? 'K' : 'f';
    }
    return letters;
}

class AviWriter : public testing::Test {
protected:
    /// Records four frames, every other one by way of the converter, and returns their pixels.
    Bytes Record(EPixelType type, EImageOrientation orientation, SAviCompressionOptions* options) {
        Bytes pixels;
        m_writer.Open(m_path, 25, type, 61, 37, orientation, options);
        for (unsigned number = 0; number < 4; ++number) {
            const CKavrelImage scene = MakeScene(type, 61, 37, number);
            // Even frames have the orientation of the stream and can be stored as they are; odd
            // ones are turned the other way up and need the converter. In a bottom-up stream frame
            // 0 is bottom-up and frame 1 top-down.
            const bool direct = number % 2 == 0;
            const CKavrelImage frame =
                ToBitmapLayout(scene, direct == (orientation == kTopDown) ? kTopDown : kBottomUp);
            EXPECT_EQ(m_writer.CanAddWithoutConversion(frame), direct);
            m_writer.Add(frame);
            // Taken from the scene and not from the padded frame, so the result can be compared
            // directly with decoded pixels.
            Append(pixels, BytesOf(scene));
        }
        m_writer.Close();
        return pixels;
    }

    // The order of these members matters. The path is built from the folder, and the writer,
    // declared last, is destroyed first, while the log capture and the folder still exist.
    const CTempFolder m_folder;
    // The name holds a space, a printf conversion and a byte that is not valid UTF-8. A message
    // that used the name as a format, or changed its encoding, would not match the expected text.
    const std::string m_path = m_folder / "f\xC3\xBCnf 100%s\xFF.avi";
    const CKavrelImage m_grey = MakeScene(Mono8, 64, 48, 0);
    CLogCapture m_log;
    CAviWriter m_writer;
};

TEST_F(AviWriter, UncompressedFramesComeBackToTheByte) {
    for (const auto& stream : kStreamTypes) {
        for (const EImageOrientation orientation : {kTopDown, kBottomUp}) {
            SCOPED_TRACE(stream.ffmpegName + std::to_string(orientation));
            const Bytes pixels = Record(stream.type, orientation, nullptr);
            EXPECT_EQ(Decode(m_path, stream.ffmpegName), pixels);
            // The recordings in these tests begin with an empty sample before the first frame,
            // hence five letters for four frames. The count of added images leaves it out.
            EXPECT_EQ(ReadIndex(m_path), "-KKKK");
            EXPECT_EQ(m_writer.GetCountOfAddedImages(), 4U);
            // The bytes written include the padding of the lines but no chunk headers. For BGR8 a
            // line of 183 bytes is stored as 184, which makes 184 * 37 * 4 = 27232 for the four
            // frames.
            EXPECT_EQ(m_writer.GetImageDataBytesWritten(), (pixels.size() / 4 / 37 + 3) / 4 * 4 * 37 * 4);
        }
    }
    EXPECT_THAT(m_log.Take(), IsEmpty());
}

TEST_F(AviWriter, MotionJpegIsCloseToItsSourceAndFollowsTheQuality) {
    SAviCompressionOptions options = Codec("MJPG");
    for (const auto& stream : kStreamTypes) {
        for (const EImageOrientation orientation : {kTopDown, kBottomUp}) {
            SCOPED_TRACE(stream.ffmpegName + std::to_string(orientation));
            const Bytes pixels = Record(stream.type, orientation, &options);
            // JPEG loses detail, so each decoded byte may be off by a little, where the
            // uncompressed test asks for equality.
            EXPECT_LE(GetLargestDifference(Decode(m_path, stream.ffmpegName), pixels), 6);
            EXPECT_EQ(ReadIndex(m_path), "-KKKK");
        }
    }
    EXPECT_EQ(Probe(m_path, "stream=codec_name,width,height"), "mjpeg,61,37");

    // Still the size of the loop's last recording, which was BGRa8 and bottom-up. The recording
    // below uses the same type, orientation and scenes, so that the quality is the one difference
    // between the two sizes.
    const std::uint32_t usualSize = m_writer.GetImageDataBytesWritten();
    options = Codec("MJPG", 1000);
    Record(BGRa8, kBottomUp, &options);
    EXPECT_LT(m_writer.GetImageDataBytesWritten(), usualSize);
}

TEST_F(AviWriter, BayerFramesFillTheWholePicture) {
    m_writer.Open(m_path, 25, BGR8, 62, 40);
    m_writer.Add(MakeScene(BayerRG8, 62, 40, 0));
    m_writer.Close();
    // The comparison includes the border, where interpolating a Bayer pattern lacks neighbours on
    // one side. Lines or columns left black there would exceed the limit wherever the scene is
    // brighter than that.
    EXPECT_LE(GetLargestDifference(Decode(m_path, "bgr24"), BytesOf(MakeScene(BGR8, 62, 40, 0))), 3);
}

TEST_F(AviWriter, PlaysAtTheRateAskedFor) {
    // Rates are stored in steps of 0.0001 and without their sign, and the probe shows the reduced
    // fraction. 29.97 is 299700/10000, or 2997/100. 0.00006 is rounded up to one step. 429496.7295
    // is 4294967295 steps, the largest value of 32 bits, and dividing by 5 gives 858993459/2000.
    const std::pair<double, const char*> rates[] = {{29.97, "2997/100"},  {-25, "25/1"},
                                                    {0.5, "1/2"},         {-0.0001, "1/10000"},
                                                    {0.00006, "1/10000"}, {429496.7295, "858993459/2000"}};
    for (const auto& [rate, fraction] : rates) {
        m_writer.Open(m_path, rate, Mono8, 64, 48);
        m_writer.Add(m_grey);
        m_writer.Close();
        EXPECT_EQ(Probe(m_path, "stream=r_frame_rate"), fraction);
    }
}

TEST_F(AviWriter, StoresEveryRateOfTwoDecimalsToTheNearestStep) {
    // Where the stream's header holds its scale and its rate.
    constexpr std::uint64_t kScaleOffset = 128;
    // On a disk, every new start of the file would wait for the blocks of the last to be freed.
    const int memory = memfd_create("rates", MFD_CLOEXEC);
    // This name leads back to the memory file, so the writer can open it by path like any other
    // file.
    const std::string path = "/proc/self/fd/" + std::to_string(memory);
    // One count and the first bad case stand for 99901 rates, from 1.00 to 1000.00, in place of a
    // message for each.
    int wrong = 0;
    std::string first;
    for (std::uint32_t hundredths = 100; hundredths <= 100000; ++hundredths) {
        m_writer.Open(path, hundredths / 100.0, Mono8, 1, 1);
        m_writer.Close();
        // Offset 128 follows from the layout: 12 bytes of RIFF header, 12 of the header list, 64
        // of the main header's chunk, 12 of the stream list, 8 that open the stream header, and 20
        // bytes of fields before the scale.
        const std::uint32_t scale = WordAt(path, kScaleOffset);
        const std::uint32_t rate = WordAt(path, kScaleOffset + 4);
        // 29.97 must give a rate of 299700 over 10000. Many such rates have no exact binary form,
        // so a product cut off instead of rounded could end up one step too low.
        if (scale != 10000 || rate != hundredths * 100) {
            wrong += 1;
            first = first.empty() ? std::to_string(hundredths) + " hundredths as " + std::to_string(rate) : first;
        }
    }
    EXPECT_EQ(wrong, 0) << "the first: " << first;
    close(memory);
}

TEST_F(AviWriter, MarksKeyFrames) {
    // A letter's position is its sample number, as the empty sample is number 0. With 3, key
    // frames fall due at samples 3, 6 and 9; the one forced at 4 does not shift them, and the one
    // suppressed at 6 is not made up for. -2 acts like 2. With 0 every frame is a key frame, even
    // sample 6. The smallest integer has no positive counterpart in 32 bits, and leaves just the
    // forced frame.
    const std::pair<std::int32_t, const char*> intervals[] = {{3, "-ffKKffffK"},
                                                              {-2, "-fKfKfffKf"},
                                                              {0, "-KKKKKKKKK"},
                                                              {std::numeric_limits<std::int32_t>::min(), "-fffKfffff"}};
    for (const auto& [interval, expected] : intervals) {
        SAviCompressionOptions options = Codec("DIB ");
        options.KeyFrameInterval = interval;
        m_writer.Open(m_path, 25, Mono8, 64, 48, kTopDown, &options);
        for (int sample = 1; sample <= 9; ++sample) {
            m_writer.Add(m_grey, sample == 4   ? KeyFrameSelection_KeyFrame
                                 : sample == 6 ? KeyFrameSelection_NoKeyFrame
                                               : KeyFrameSelection_Auto);
        }
        m_writer.Close();
        EXPECT_EQ(ReadIndex(m_path), expected);
        EXPECT_EQ(Decode(m_path, "gray").size(), 9 * m_grey.GetImageSize());
    }
}

TEST_F(AviWriter, TheDialogIsCancelledAndTheRecordingUncompressed) {
    SAviCompressionOptions options = Codec("MJPG");
    // DialogAccepted starts out true, so the check below proves that Open resets it.
    options.ShowDialog = options.DialogAccepted = true;
    const Bytes pixels = Record(BGR8, kBottomUp, &options);
    EXPECT_FALSE(options.DialogAccepted);
    EXPECT_EQ(Decode(m_path, "bgr24"), pixels);
}

TEST_F(AviWriter, AnAreaOfInterestIsNotReadPastItsMemory) {
    const CGuardedBuffer memory(CountingBytes(8 * 2));
    CKavrelImage whole;
    whole.AttachUserBuffer(memory.data(), memory.size(), Mono8, 8, 2, 0);
    // The area covers columns 3 to 7 of both lines, so its last pixel is the last byte of the
    // buffer. A line of the file has 8 bytes for 5 pixels: copying the last one with its padding
    // would read 3 bytes past the end.
    const CKavrelImage area = whole.GetAoi(3, 0, 5, 2);
    m_writer.Open(m_path, 25, Mono8, 5, 2, kTopDown);
    // Required for the test to mean something: with a conversion, the writer would not read the
    // caller's memory directly.
    ASSERT_TRUE(m_writer.CanAddWithoutConversion(area));
    m_writer.Add(area);
    m_writer.Close();
    EXPECT_THAT(Decode(m_path, "gray"), ElementsAre(3, 4, 5, 6, 7, 11, 12, 13, 14, 15));
}

TEST_F(AviWriter, ARateThatTheFileCannotStoreIsRefusedBeforeTheFileIsTouched) {
    WriteFile(m_path, {1});
    // These lie just outside the range or are no numbers. 0.0000499 is less than half a step and
    // would be stored as 0, and 429496.7296 is 4294967296 steps, one more than 32 bits hold. The
    // texts show that the sign of a negative zero is kept.
    const std::pair<double, const char*> rates[] = {{0, "0"},
                                                    {-0.0, "-0"},
                                                    {0.0000499, "4.99e-05"},
                                                    {-0.00001, "-1e-05"},
                                                    {std::nan(""), "nan"},
                                                    {-HUGE_VAL, "-inf"},
                                                    {1e7, "1e+07"},
                                                    {429496.7296, "429496.7296"}};
    for (const auto& [value, text] : rates) {
        // A plain copy for the lambda below, since some compilers do not let a lambda capture a
        // structured binding.
        const double rate = value;
        const std::string refusal = "Cannot create AVI video stream '" + m_path + "'. The frame rate " + text +
                                    " is not supported. An AVI file takes 0.0001 to 429496.7295 frames a second, "
                                    "positive or negative.";
        EXPECT_THAT([&] { m_writer.Open(m_path, rate, Mono8, 64, 48); },
                    Raises<RuntimeException>("aviwriterimpl", 108, refusal));
        EXPECT_THAT(m_log.Take(), ElementsAre(kLogged + refusal));
    }
    EXPECT_THAT(ReadFile(m_path), ElementsAre(1));
    EXPECT_FALSE(m_writer.IsOpen());
}

TEST_F(AviWriter, AFrameWithoutPixelsIsRefusedAsSuch) {
    WriteFile(m_path, {1});
    // Either side being zero is enough for a refusal, so each is tried alone and then both
    // together.
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{0, 48}, {64, 0}, {0, 0}};
    for (const auto& [width, height] : sizes) {
        const std::uint32_t frameWidth = width;
        const std::uint32_t frameHeight = height;
        const std::string refusal = "Cannot create AVI video stream '" + m_path + "'. The frame size " +
                                    std::to_string(width) + " x " + std::to_string(height) +
                                    " is not supported: width and height must be at least 1.";
        EXPECT_THAT([&] { m_writer.Open(m_path, 25, Mono8, frameWidth, frameHeight); },
                    Raises<RuntimeException>("aviwriterimpl", 105, refusal));
        EXPECT_THAT(m_log.Take(), ElementsAre(kLogged + refusal));
    }
    EXPECT_THAT(ReadFile(m_path), ElementsAre(1));
    EXPECT_FALSE(m_writer.IsOpen());
}

TEST_F(AviWriter, ACodecOrSizeThatTheStreamCannotTakeIsRefusedBeforeTheFileIsTouched) {
    WriteFile(m_path, {1});
    const struct {
        const char* codec;
        std::uint32_t width, height;
        unsigned line;
    } cases[] = {{"H264", 64, 48, 201}, {"MJPG", 65536, 1, 238}, {"MJPG", 65501, 2, 238}, {"MJPG", 2, 65501, 238}};
    for (const auto& c : cases) {
        SAviCompressionOptions options = Codec(c.codec);
        EXPECT_THAT([&] { m_writer.Open(m_path, 25, BGR8, c.width, c.height, kTopDown, &options); },
                    Raises<RuntimeException>("aviwriterimpl", c.line, testing::StartsWith("Cannot ")))
            << c.codec << ' ' << c.width << " x " << c.height;
        EXPECT_THAT(ReadFile(m_path), ElementsAre(1));
        EXPECT_FALSE(m_writer.IsOpen());
    }
    // One log entry for each refused case. Taking them here also empties the capture for the
    // messages that follow.
    EXPECT_EQ(m_log.Take().size(), std::size(cases));

    SAviCompressionOptions h264 = Codec("H264");
    EXPECT_THAT([&] { m_writer.Open(m_path, 25, BGR8, 64, 48, kTopDown, &h264); },
                Raises<RuntimeException>("aviwriterimpl", 201,
                                         "Cannot create compressed AVI video stream '" + m_path +
                                             "' hr=-2147205007 (0x80044071). The codec 'H264' is not available: an AVI "
                                             "file is stored as Motion JPEG ('MJPG'), or uncompressed (0 or 'DIB ')."));
    // Control characters appear as question marks in the message. The escapes are octal because
    // those end after three digits; a hexadecimal escape would take the letters a and b as further
    // digits.
    SAviCompressionOptions unprintable = Codec("\001ab\177");
    EXPECT_THAT([&] { m_writer.Open(m_path, 25, BGR8, 64, 48, kTopDown, &unprintable); },
                Raises<RuntimeException>("aviwriterimpl", 201, testing::HasSubstr("The codec '?ab?' is not")));
    m_log.Take();
}

TEST_F(AviWriter, AFailedOpenLeavesItClosed) {
    WriteFile(m_path, {1});
    // The message gives the type's number and then its name. The second value, 0x01080099 or
    // 17301657, has no name, so the text speaks of "That code" instead.
    const std::pair<EPixelType, std::string> types[] = {{Mono16, "17825799. Mono16"},
                                                        {static_cast<EPixelType>(0x01080099), "17301657. That code"}};
    for (const auto& [type, named] : types) {
        const EPixelType refused = type;
        EXPECT_THAT(
            [&] { m_writer.Open(m_path, 25, refused, 64, 48); },
            Raises<InvalidArgumentException>("kavrelbitmapimageimpl", 230,
                                             "CKavrelBitmapImage does not support the given pixel type " + named +
                                                 " is no pixel type of an AVI file, which takes Mono8, BGR8 or "
                                                 "BGRa8; frames of any type are converted to it."));
    }
    // This refusal comes from the bitmap image and not from the writer, and it leaves no entry in
    // the log.
    EXPECT_THAT(m_log.Take(), IsEmpty());
    EXPECT_THAT(ReadFile(m_path), ElementsAre(1));

    const std::string text = kFileError + "/nowhere/%s' hr=-2147205009 (0x8004406f). The folder does not exist.";
    EXPECT_THAT([&] { m_writer.Open("/nowhere/%s", 25, Mono8, 64, 48); },
                Raises<RuntimeException>("aviwriterimpl", 131, text));
    EXPECT_THAT(m_log.Take(), ElementsAre(kLogged + text));
    EXPECT_FALSE(m_writer.IsOpen());
    // A closed writer has no stream to match, so the answer is false even for a frame of the type
    // and size just asked for.
    EXPECT_FALSE(m_writer.CanAddWithoutConversion(m_grey));
}

TEST_F(AviWriter, RecordsThroughALinkIntoItsTarget) {
    // The first link leads to an existing file and the second to none, which Open has to create.
    // Both targets are relative, so they resolve inside the link's own folder.
    for (const char* target : {"target", "missing"}) {
        std::filesystem::remove(m_path);
        std::filesystem::create_symlink(target, m_path);
        if (target == std::string("target")) {
            WriteFile(m_folder / target, {1});
        }
        m_writer.Open(m_path, 25, Mono8, 64, 48);
        m_writer.Add(m_grey);
        m_writer.Close();
        // A writer that put a new file in place of the name would have destroyed the link.
        EXPECT_EQ(std::filesystem::read_symlink(m_path), target);
        EXPECT_EQ(ReadIndex(m_folder / target), "-K");
    }
}

TEST_F(AviWriter, AFileThatTheCallerCouldNotWriteIsRefusedAndKept) {
    namespace fs = std::filesystem;
    // Anyone may remove a file from such a folder, but not write into it.
    fs::permissions(m_folder / "", fs::perms::all);
    const struct {
        const char* whose;
        bool isAnothers;
        fs::perms permissions;
    } files[] = {{"another's", true, fs::perms(0644)}, {"its own, read only", false, fs::perms(0444)}};
    for (const auto& [whose, isAnothers, permissions] : files) {
        // Only root can give a file to another.
        if (isAnothers && geteuid() != 0) {
            continue;
        }
        // The next user number stands for another owner. For the file of its own, the chown below
        // changes nothing.
        const uid_t owner = getuid() + (isAnothers ? 1 : 0);
        fs::remove(m_path);
        WriteFile(m_path, {1});
        ASSERT_EQ(chown(m_path.c_str(), owner, -1), 0);
        fs::permissions(m_path, permissions);
        struct stat before {};
        stat(m_path.c_str(), &before);
        {
            // Root may write whatever the permission bits say, so Open runs under this object. The
            // block ends before the checks that look at the file.
            const CPlainPermissions plain;
            EXPECT_THAT([&] { m_writer.Open(m_path, 25, Mono8, 64, 48); },
                        Raises<RuntimeException>("aviwriterimpl", 131,
                                                 kFileError + m_path +
                                                     "' hr=-2147205009 (0x8004406f). Access is denied: the "
                                                     "permissions do not allow it."))
                << whose;
        }
        struct stat after {};
        stat(m_path.c_str(), &after);
        // The same inode, owner and permissions show that the file was not deleted and made anew,
        // which the open folder would have allowed.
        EXPECT_EQ(after.st_ino, before.st_ino) << whose;
        EXPECT_EQ(after.st_uid, owner) << whose;
        EXPECT_EQ(fs::status(m_path).permissions(), permissions) << whose;
        EXPECT_THAT(ReadFile(m_path), ElementsAre(1)) << whose;
        EXPECT_FALSE(m_writer.IsOpen());
    }
    m_log.Take();
}

TEST_F(AviWriter, AnOpenThatTheSystemRefusesSaysWhy) {
    const std::string pipe = m_folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string refusal = kFileError + pipe +
                                "' hr=-2147205009 (0x8004406f). It is a pipe that nobody reads, or "
                                "a device that is not there.";
    // Opening a pipe for writing normally blocks until somebody reads it. In a child process such
    // a wait ends at Run's limit with -1 instead of hanging the test. Otherwise 0 means the
    // expected error, 1 a different one and 2 that Open succeeded.
    CChildProcess withoutReader([&] {
        try {
            m_writer.Open(pipe, 25, Mono8, 64, 48);
        } catch (const RuntimeException& error) {
            return error.GetSourceLine() == 131 && error.GetDescription() == refusal ? 0 : 1;
        }
        return 2;
    });
    EXPECT_EQ(withoutReader.Run(), 0) << "at once, with " << refusal;
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_THAT([&] { m_writer.Open(pipe, 25, Mono8, 64, 48); },
                Raises<RuntimeException>("aviwriterimpl", 238,
                                         "Cannot set format for AVI file '" + pipe +
                                             "' hr=-2147205010 (0x8004406e). It is a pipe or a device, which cannot be "
                                             "written at a place of choice."));
    close(reader);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));

    const struct {
        std::string name;
        unsigned line;
        const char* cause;
    } refused[] = {
        {m_folder / "missing/a.avi", 131, "hr=-2147205009 (0x8004406f). The folder does not exist."},
        {m_folder / "", 131, "hr=-2147205009 (0x8004406f). The name is that of a folder."},
        {pipe + "/a.avi", 131, "hr=-2147205009 (0x8004406f). The folder does not exist."},
        {"/dev/full", 238, "hr=-2147205010 (0x8004406e). The disk is full."},
    };
    for (const auto& [name, line, cause] : refused) {
        const std::string& file = name;
        EXPECT_THAT([&] { m_writer.Open(file, 25, Mono8, 64, 48); },
                    Raises<RuntimeException>("aviwriterimpl", line, testing::EndsWith("'" + name + "' " + cause)));
    }
    EXPECT_FALSE(m_writer.IsOpen());
    m_log.Take();
}

TEST_F(AviWriter, ARecordingIsKeptFromOtherWritersUntilItIsClosed) {
    const auto openAnother = [&] { CAviWriter().Open(m_path, 25, BGR8, 8, 8); };
    // The copy is made before the Open below, so it has inherited no descriptor of the recording
    // and competes for the file as a stranger.
    CChildProcess otherProcess([&] { return ExitCodeOfFailure(openAnother, 133); });
    m_writer.Open(m_path, 25, Mono8, 64, 48);
    m_writer.Add(m_grey);
    EXPECT_THAT(openAnother,
                Raises<RuntimeException>("aviwriterimpl", 133,
                                         "Cannot create AVI file '" + m_path + "'. Another writer is recording it."))
        << "in this process";
    EXPECT_EQ(otherProcess.Run(), 0) << "in another";
    m_writer.Add(m_grey);
    m_writer.Close();
    EXPECT_EQ(ReadIndex(m_path), "-KK");
    EXPECT_EQ(Decode(m_path, "gray").size(), 2 * m_grey.GetImageSize());
    // This opens and closes a recording of its own at the same name, so the checks of the first
    // one have to come before it.
    EXPECT_NO_THROW(openAnother()) << "once it is closed";
}

TEST_F(AviWriter, OfTwoWritersThatOpenAnExistingNameAtOnceOneRecordsAtTheName) {
    constexpr int kRounds = 300;
    const std::pair<const char*, std::function<void()>> existing[] = {
        {"file", [&] { WriteFile(m_path, {1}); }},
        {"link",
         [&] {
             std::filesystem::remove(m_path);
             std::filesystem::create_symlink("target", m_path);
         }},
    };
    for (const auto& [kind, make] : existing) {
        int faults = 0;
        for (int round = 0; round < kRounds; ++round) {
            make();
            // Used twice in each round: first so that both writers start together, then so that
            // neither closes before the other has tried. A refused writer reaches the second
            // meeting as well, or the other would wait for ever.
            std::barrier meeting(2);
            // The line of the error that refused each writer, 0 for one that opened.
            unsigned refusal[2] = {};
            // Both stay open until both have tried, so that two that succeed record at the same time.
            const auto record = [&](int writer) {
                CAviWriter other;
                meeting.arrive_and_wait();
                try {
                    other.Open(m_path, 25, Mono8, 64, 48);
                    // Writer 0 adds one frame and writer 1 adds two, so the length of the index
                    // tells whose recording is at the name.
                    for (int frame = 0; frame <= writer; ++frame) {
                        other.Add(m_grey);
                    }
                } catch (const RuntimeException& error) {
                    refusal[writer] = error.GetSourceLine();
                }
                meeting.arrive_and_wait();
            };
            {
                // The threads are joined at the end of this block. By then both writers are
                // closed, and the refusals and the file can be read.
                const std::jthread first(record, 0);
                const std::jthread second(record, 1);
            }
            const std::string recorded = '-' + std::string(refusal[1] == 0 ? 2 : 1, 'K');
            // The sum is 133 when exactly one writer was refused: two that opened give 0, and two
            // that were refused give 266. After that the index must be the winner's, "-K" for
            // writer 0 and "-KK" for writer 1.
            faults += refusal[0] + refusal[1] != 133 || ReadIndex(m_path) != recorded;
        }
        EXPECT_EQ(faults, 0) << "rounds of " << kRounds << " at a " << kind;
    }
    m_log.Take();
}

TEST_F(AviWriter, AFolderThatAnotherProgramLocksOnlyDelaysOpen) {
    WriteFile(m_path, {1});
    const int folder = open((m_folder / "").c_str(), O_RDONLY | O_DIRECTORY);
    // The lock is held until the folder is closed at the end of the test, so Open has to give up
    // waiting and carry on without it.
    ASSERT_EQ(flock(folder, LOCK_EX), 0);
    const auto start = std::chrono::steady_clock::now();
    m_writer.Open(m_path, 25, Mono8, 64, 48);
    const auto delay = std::chrono::steady_clock::now() - start;
    // The lower bound proves that Open waited for the lock at all. The upper one stays below 1000
    // ms, which two waits of 500 ms would take.
    EXPECT_GE(delay, std::chrono::milliseconds(500));
    EXPECT_LT(delay, std::chrono::milliseconds(950)) << "one wait, not two";
    m_writer.Add(m_grey);
    m_writer.Close();
    close(folder);
    EXPECT_EQ(ReadIndex(m_path), "-K");
}

TEST_F(AviWriter, RefusedCallsLeaveTheRecordingAlone) {
    const auto add = [&](const void* buffer, std::size_t size, std::uint32_t width, std::uint32_t height) {
        // Captured by value, because the returned function is called after the parameters of this
        // one are gone.
        return [=, this] { m_writer.Add(buffer, size, Mono8, width, height, 0, kTopDown); };
    };
    const void* pixels = m_grey.GetBuffer();
    // 3072 bytes are exactly 64 x 48 pixels of Mono8. Nothing is open yet, so even this correct
    // frame is refused.
    EXPECT_THAT(add(pixels, 3072, 64, 48), Raises<RuntimeException>("aviwriterimpl", 331));
    m_writer.Open(m_path, 25, Mono8, 64, 48, kTopDown);
    EXPECT_THAT([&] { m_writer.Open(m_path, 25, BGR8, 8, 8); }, Raises<RuntimeException>("aviwriterimpl", 102));
    // Each of these calls is wrong in one respect: no buffer, then the width, the height, and a
    // size one byte short. The smaller width and height still fit into 3072 bytes, so the size
    // check cannot be what refuses them.
    EXPECT_THAT(add(nullptr, 3072, 64, 48), Raises<InvalidArgumentException>("aviwriterimpl", 338));
    EXPECT_THAT(add(pixels, 3072, 60, 48),
                Raises<InvalidArgumentException>("aviwriterimpl", 345, testing::HasSubstr("60, expected width is 64")));
    EXPECT_THAT(add(pixels, 3072, 64, 47), Raises<InvalidArgumentException>("aviwriterimpl", 352));
    EXPECT_THAT(add(pixels, 3071, 64, 48), Raises<InvalidArgumentException>("aviwriterimpl", 367));
    // The six refusals so far are logged. The two below, an empty image and a buffer of another
    // pixel type, throw without an entry in the log.
    EXPECT_EQ(m_log.Take().size(), 6U);
    EXPECT_THAT([&] { m_writer.Add(CKavrelImage()); }, Raises<InvalidArgumentException>("aviwriter", 56));
    EXPECT_THROW(m_writer.Add(pixels, 3072, BGR8, 64, 48, 0, kTopDown), InvalidArgumentException);
    EXPECT_THAT(m_log.Take(), IsEmpty());

    m_writer.Add(m_grey);
    m_writer.Close();
    // A single frame in the index shows that the refused calls left no sample behind, not even an
    // empty one.
    EXPECT_EQ(ReadIndex(m_path), "-K");
}

TEST_F(AviWriter, AFullDiskCostsOnlyTheFrameThatMeetsIt) {
    m_writer.Open(m_path, 25, Mono8, 64, 48);
    m_writer.Add(m_grey);
    {
        // 3000 bytes are less than the 3072 of a frame, so the write can begin but not finish.
        const CFileSizeLimit limit(std::filesystem::file_size(m_path) + 3000);
        EXPECT_THAT([&] { m_writer.Add(m_grey); }, Raises<RuntimeException>("aviwriterimpl", 401, kWriteError));
    }
    m_writer.Add(m_grey);
    {
        const CFileSizeLimit limit(std::filesystem::file_size(m_path) + 3000);
        EXPECT_THROW(m_writer.Add(m_grey), RuntimeException);
        // Closing under the same limit works because the index is small: four entries of 16 bytes
        // and a header of 8 make 72 bytes, which fit where the frame did not.
        m_writer.Close();
    }
    // The first failed frame leaves an empty sample, so that the next frame keeps its time. The
    // last one has no frame after it and leaves none. The count includes failed frames, the bytes
    // do not.
    EXPECT_EQ(ReadIndex(m_path), "-K-K");
    EXPECT_EQ(m_writer.GetCountOfAddedImages(), 4U);
    EXPECT_EQ(m_writer.GetImageDataBytesWritten(), 2 * m_grey.GetImageSize());
}

TEST_F(AviWriter, AnIndexThatCannotBeWrittenIsReportedAndTheFramesStillPlay) {
    m_writer.Open(m_path, 25, Mono8, 64, 48);
    m_writer.Add(m_grey);
    EXPECT_EQ(Decode(m_path, "gray"), BytesOf(m_grey)) << "as after a crash";
    {
        // The index needs 40 bytes, two entries of 16 and a header of 8, so 10 are too few.
        const CFileSizeLimit limit(std::filesystem::file_size(m_path) + 10);
        EXPECT_THAT([&] { m_writer.Close(); }, Raises<RuntimeException>("aviwriterimpl", 318, kIndexError));
        EXPECT_FALSE(m_writer.IsOpen());

        // This writer is left to its destructor, which runs before the limit is lifted. It has no
        // way to report the failure by an exception, so the second log entry checked below is the
        // trace of it. The recording has the same format and one frame as the other, so the limit
        // leaves it just as little room.
        CAviWriter unclosed;
        unclosed.Open(m_folder / "unclosed.avi", 25, Mono8, 64, 48);
        unclosed.Add(m_grey);
    }
    EXPECT_THAT(m_log.Take(), ElementsAre(kLogged + kIndexError, kLogged + kIndexError));
    EXPECT_EQ(Decode(m_path, "gray"), BytesOf(m_grey));
}

TEST_F(AviWriter, TheFrameThatWouldPassFourGibibytesFailsAndTheFileClosesWhole) {
    // 256 of these would fit, with the headers, if they needed no index.
    constexpr std::uint32_t kWidth = 4100;
    constexpr std::uint32_t kHeight = 4092;
    // The first 64 KiB of each frame are kept out of the hole, and with them the header of its
    // chunk, which ReadIndex needs.
    constexpr off_t kMargin = 1 << 16;
    const Bytes frame(std::size_t{kWidth} * kHeight);
    const auto add = [&] { m_writer.Add(frame.data(), frame.size(), Mono8, kWidth, kHeight, 0, kBottomUp); };
    m_writer.Open(m_path, 25, Mono8, kWidth, kHeight);
    const int file = open(m_path.c_str(), O_WRONLY);
    for (int number = 0; number < 255; ++number) {
        // Taken before the frame is added, so this is where its chunk begins. The hole ends at
        // this offset plus the frame's size, which is still inside the chunk.
        const off_t start = lseek(file, 0, SEEK_END);
        add();
        // The zeros become a hole, so that they never reach the disk.
        fallocate(file, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, start + kMargin, frame.size() - kMargin);
    }
    close(file);
    EXPECT_THAT(add, Raises<RuntimeException>("aviwriterimpl", 401,
                                              "Failed to write AVI frame. hr=-2147205010 (0x8004406e). The frame would "
                                              "take the file past 4 GiB, the most that an AVI file holds: close it, "
                                              "and add the frame to the next file."));
    m_writer.Close();
    // Room for the index was kept free, so the file closes with the 255 frames that fitted.
    EXPECT_EQ(ReadIndex(m_path), '-' + std::string(255, 'K'));
    // The empty sample has time 0, so the frames have the times 1 to 255. At 25 frames a second,
    // 10.16 seconds is frame 254, and the probe reads just the last two.
    EXPECT_EQ(Probe(m_path, "packet=pts,size", "-read_intervals 10.16"), "254,16777200 255,16777200");
}

TEST_F(AviWriter, ThreadsMayAddAndPollAtOnce) {
    m_writer.Open(m_path, 25, BGR8, 64, 48);
    {
        const auto addFrames = [&] {
            for (int number = 0; number < 20; ++number) {
                m_writer.Add(m_grey);
            }
        };
        const std::jthread first(addFrames);
        const std::jthread second(addFrames);
        // Ends when both threads have added their 20 frames. Polling runs alongside Add, so the
        // counters are read while they change.
        while (m_writer.GetCountOfAddedImages() < 40) {
            // A frame is 64 * 48 * 3 = 9216 bytes once converted to BGR8. A remainder would mean
            // that the counter was seen in the middle of a frame.
            EXPECT_EQ(m_writer.GetImageDataBytesWritten() % (64 * 48 * 3), 0U);
        }
    }
    m_writer.Close();
    // The block above has joined both threads, so no Add can meet the Close. The order of the
    // frames is open, but none may be lost.
    EXPECT_EQ(ReadIndex(m_path), '-' + std::string(40, 'K'));
}

}  // namespace
}  // namespace Kavrel::Test
