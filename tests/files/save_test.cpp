/*
 * Checks what a save writes, when it converts first, and how it fails. The tests save pictures,
 * often with padded lines and the bottom line first, and judge the files by ffmpeg, Pillow,
 * tiffinfo and the library's own loader. Refusals are matched by exception type, source and line
 * number, and further checks cover an earlier file that has to stay, files left open and the bytes
 * that a full disk keeps. CFileSizeLimit stands in for the full disk as long as its object exists,
 * so its scope decides which writes meet the limit.
 */
#include <kavrel/imageformatconverter.h>

#include <cstring>
#include <filesystem>
#include <future>
#include <optional>
#include <tuple>

#include "files/imagefiles.h"
#include "support/fulldisk.h"

namespace Kavrel::Test {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using Saving = ImageFiles;

constexpr auto kBmp = ImageFileFormat_Bmp;
constexpr auto kTiff = ImageFileFormat_Tiff;
constexpr auto kJpeg = ImageFileFormat_Jpeg;
constexpr auto kPng = ImageFileFormat_Png;
constexpr auto kRaw = ImageFileFormat_Raw;
constexpr auto kTopDown = ImageOrientation_TopDown;
constexpr auto kBottomUp = ImageOrientation_BottomUp;

// The number is not checked here: 500 passes, and a raw save ignores it, while -1 and 101 lead to
// an exception with JPEG.
CImagePersistenceOptions Quality(int quality) {
    CImagePersistenceOptions options;
    options.SetQuality(quality);
    return options;
}

TEST_F(Saving, LosslessFilesHoldThePicture) {
    const std::tuple<EImageFileFormat, std::string, EPixelType> cases[] = {
        {kBmp, "a.bmp", Mono8}, {kBmp, "a.bmp", BGR8},   {kBmp, "a.bmp", BGRa8},  {kPng, "a.png", Mono8},
        {kPng, "a.png", BGR8},  {kPng, "a.png", BGRa8},  {kTiff, "a.tif", Mono8}, {kTiff, "a.tif", Mono16},
        {kTiff, "a.tif", RGB8}, {kTiff, "a.tif", RGB16},
    };
    for (const auto& [format, name, type] : cases) {
        SCOPED_TRACE(testing::Message() << name << ' ' << std::hex << type);
        const CKavrelImage image = RandomImage(type, 37, 11, 5, kBottomUp);
        const SPicture picture = PictureOf(image);
        EXPECT_TRUE(image.CanSaveWithoutConversion(format));
        image.Save(format, m_folder / name);
        // Saving must not change its source. The file is then decoded by two programs, because an
        // error that writer and loader share would go unseen if only the loader judged it.
        EXPECT_EQ(PictureOf(image), picture);
        EXPECT_EQ(DecodeWithFfmpeg(name, type), picture.pixels);
        EXPECT_EQ(LoadPicture(m_folder / name), picture);
    }
}

TEST_F(Saving, FilesDeclareTheirLayout) {
    RandomImage(Mono8, 3, 2).Save(kPng, m_folder / "grey.png");
    RandomImage(Mono8, 3, 2).Save(kBmp, m_folder / "grey.bmp");
    RandomImage(BGRa8, 3, 2).Save(kBmp, m_folder / "alpha.bmp");
    EXPECT_EQ(ToText(RunPillow("print(*(Image.open(n).mode for n in ['grey.png', 'grey.bmp', 'alpha.bmp']))")),
              "L L RGBA\n");

    RandomImage(RGB16, 3, 2).Save(kTiff, m_folder / "a.tif");
    EXPECT_THAT(ToText(ReadFile(m_folder / "a.tif")), StartsWith("MM"));
    // One line per strip lets the table of strips grow with the height, which matters for the 4
    // GiB limit tested further down.
    EXPECT_THAT(ToText(Run("tiffinfo a.tif")), AllOf(HasSubstr("Compression Scheme: None"), HasSubstr("Rows/Strip: 1"),
                                                     HasSubstr("row 0 top, col 0 lhs")));
}

TEST_F(Saving, JpegIsWhatPillowMakesAtTheSameQuality) {
    CImagePersistenceOptions standard;
    CImagePersistenceOptions worst = Quality(0);
    CImagePersistenceOptions best = Quality(100);
    // Without options the quality is 75, with untouched options it is 90, and 0 acts like Pillow's
    // 1. 'BGRX' makes Pillow skip the fourth byte, so the alpha of BGRa8 must leave no trace in
    // the file.
    const std::tuple<EPixelType, std::string, CImagePersistenceOptions*, std::string> cases[] = {
        {Mono8, "'L', (37, 21), data", nullptr, "75"},
        {Mono8, "'L', (37, 21), data", &worst, "1"},
        {BGR8, "'RGB', (37, 21), data, 'raw', 'BGR'", &standard, "90"},
        {BGRa8, "'RGB', (37, 21), data, 'raw', 'BGRX'", &best, "100"},
    };
    const auto compareWithPillow = [&](const std::string& layout, const std::string& quality) {
        // Compares the decoded pixels and not the files, whose headers may differ.
        return ToText(RunPillow("data = open('pixels', 'rb').read(); Image.frombytes(" + layout +
                                ").save('theirs.jpg', quality=" + quality +
                                "); print(Image.open('ours.jpg').tobytes() == Image.open('theirs.jpg').tobytes())"));
    };
    for (const auto& [type, layout, options, quality] : cases) {
        const CKavrelImage image = RandomImage(type, 37, 21, 3, kBottomUp);
        image.Save(kJpeg, m_folder / "ours.jpg", options);
        WriteFile(m_folder / "pixels", PictureOf(image).pixels);
        EXPECT_EQ(compareWithPillow(layout, quality), "True\n") << quality;
    }
}

TEST_F(Saving, OtherTypesAreConvertedWithTheLeastLoss) {
    const std::tuple<EPixelType, EPixelType, EPixelType> inPngAndTiff[] = {
        {Mono16, Mono8, Mono16}, {Mono12p, Mono8, Mono16}, {Mono4LsbPacked, Mono8, Mono8},
        {BGRa8, BGRa8, RGB8},    {RGB8, BGR8, RGB8},       {BayerRG8, BGR8, RGB8},
        {YUV422_8, BGR8, RGB8},  {BayerBG12, BGR8, RGB16}, {RGB16_Planar, BGR8, RGB16},
    };
    CImageFormatConverter converter;
    // With these settings, an explicit conversion equals the one that a save does by itself.
    converter.OutputBitAlignment = OutputBitAlignment_MsbAligned;
    converter.InconvertibleEdgeHandling = InconvertibleEdgeHandling_Extend;
    for (const auto& [type, inPng, inTiff] : inPngAndTiff) {
        const CKavrelImage image = RandomImage(type, 10, 6, 2, kBottomUp);
        for (const auto& [format, target] : {std::pair(kPng, inPng), std::pair(kTiff, inTiff)}) {
            CKavrelImage converted;
            converter.OutputPixelFormat = target;
            converter.Convert(converted, image);
            image.Save(format, m_folder / "file");
            // Where the target is the image's own type, as for Mono16 in a TIFF, nothing is
            // converted and the file has to hold the image itself.
            EXPECT_EQ(LoadPicture(m_folder / "file"), PictureOf(target == type ? image : converted));
            EXPECT_EQ(image.CanSaveWithoutConversion(format), target == type);
        }
    }
}

TEST_F(Saving, RawIsTheMemoryUnlessItIsPacked) {
    // Padding and bottom-up order stay in the file as they are in memory. RGB10V1Packed and
    // RGB12V1Packed are written as they are too, in spite of their names.
    for (const EPixelType type : {Mono8, BayerRG12, RGB10V1Packed, RGB12V1Packed, YCbCr420_8_Planar}) {
        const CKavrelImage image = RandomImage(type, 6, 4, 3, kBottomUp);
        image.Save(kRaw, m_folder / "file");
        EXPECT_EQ(ReadFile(m_folder / "file"), BytesOf(image));
    }

    const std::pair<EPixelType, Bytes> unpacked[] = {
        {Mono4LsbPacked, {1, 2, 3, 4}},
        {BayerRG12p, {0x21, 0x03, 0x54, 0x06, 0xA9, 0x0B, 0xDC, 0x0E}},
        {BayerGB12Packed, {0x13, 0x02, 0x54, 0x06, 0x9B, 0x0A, 0xDC, 0x0E}},
        {BayerBG10p, {0x21, 0x03, 0x50, 0x01, 0xA9, 0x03, 0x72, 0x03}},
    };
    const Bytes packed = {0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB, 0xED, 0x0F};
    CImagePersistenceOptions ignored = Quality(500);
    for (const auto& [type, expected] : unpacked) {
        // Two pixels of 4 bits fill one byte, so Mono4LsbPacked uses just the first two bytes. The
        // other types take 3 bytes a line and one of padding.
        const bool small = type == Mono4LsbPacked;
        CImagePersistence::Save(kRaw, m_folder / "file", packed.data(), packed.size(), type, 2, 2, small ? 0 : 1,
                                kBottomUp, &ignored);
        EXPECT_EQ(ReadFile(m_folder / "file"), expected) << std::hex << type;
    }
}

TEST_F(Saving, AnAreaInTheLastLineStaysInsideTheMemory) {
    const CGuardedBuffer memory(CountingBytes(12));
    CKavrelImage parent;
    parent.AttachUserBuffer(memory.data(), memory.size(), Mono8, 4, 3, 0);
    // The area starts at 1 * 4 + 2 = 6, and its lines are one pixel and 3 bytes of padding, 4
    // bytes apart. Two such lines take 8 bytes, but only 6 are left in the memory, so the raw file
    // gets the values 6 to 11 and two zeros. The other formats need just the pixels 6 and 10.
    const CKavrelImage area = parent.GetAoi(2, 1, 1, 2);

    area.Save(kRaw, m_folder / "file");
    EXPECT_EQ(ReadFile(m_folder / "file"), (Bytes{6, 7, 8, 9, 10, 11, 0, 0}));
    for (const EImageFileFormat format : {kBmp, kTiff, kPng}) {
        area.Save(format, m_folder / "file");
        EXPECT_EQ(LoadPicture(m_folder / "file").pixels, (Bytes{6, 10}));
    }
    EXPECT_NO_THROW(area.Save(kJpeg, m_folder / "file"));
}

TEST_F(Saving, PngTakesMoreThanAMillionLines) {
    // libpng refuses more than 1,000,000 lines unless its limit is raised, and this is one more.
    const CKavrelImage image = RandomImage(Mono8, 1, 1'000'001);
    image.Save(kPng, m_folder / "a.png");
    EXPECT_EQ(LoadPicture(m_folder / "a.png"), PictureOf(image));
}

TEST(CanSaveWithoutConversion, NeedsAFormatAndAGeometryThatItHolds) {
    // The answer covers type and geometry, but not the size limit of a format: JPEG passes with
    // 0x7FFFFFFF pixels a side, while a save refuses 65501. In the picture formats, a side of 0 or
    // a value of 0x80000000 gives false. Raw accepts even an undefined type without any size, but
    // not Mono10Packed.
    const std::tuple<int, EPixelType, std::uint32_t, std::uint32_t, std::size_t, bool> cases[] = {
        {kJpeg, BGRa8, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, true},
        {kPng, BGRa8, 0, 1, 0, false},
        {kBmp, Mono8, 0x80000000, 1, 0, false},
        {kTiff, Mono8, 1, 0, 0, false},
        {kTiff, Mono16, 1, 1, 0x80000000, false},
        {7, Mono8, 1, 1, 0, false},
        {kRaw, Mono10Packed, 1, 1, 0, false},
        {kRaw, RGB10p32, 1, 1, 0, true},
        {kRaw, PixelType_Undefined, 0, 0, 0, true},
    };
    for (const auto& [format, type, width, height, paddingX, expected] : cases) {
        EXPECT_EQ(CImagePersistence::CanSaveWithoutConversion(EImageFileFormat{format}, type, width, height, paddingX,
                                                              kTopDown),
                  expected)
            << format << ' ' << width;
    }
}

TEST_F(Saving, BadArgumentsAreRefusedBeforeAFileIsMade) {
    const std::string path = m_folder / "file";
    const Bytes bytes(12);
    // The buffer is declared with 12 bytes and the height is 3, so a width of 4 fits and one of 5
    // needs 15. The inner lambda copies what it uses, because the arguments are gone when the
    // matcher calls it.
    const auto save = [&](int format, const void* buffer, std::uint32_t width, std::optional<int> quality = {}) {
        return [=] {
            CImagePersistenceOptions options = Quality(quality.value_or(0));
            CImagePersistence::Save(EImageFileFormat{format}, path, buffer, 12, Mono8, width, 3, 0, kTopDown,
                                    quality ? &options : nullptr);
        };
    };
    const auto invalid = Raises<InvalidArgumentException>;
    const std::string null = "Image source buffer must not be NULL.";
    EXPECT_THAT([&] { CKavrelImage().Save(kRaw, path); }, invalid("imagepersistance", 265, testing::_));
    EXPECT_THAT(save(kJpeg, bytes.data(), 4, -1), invalid("imagepersistance", 86, HasSubstr("(-1)")));
    EXPECT_THAT(save(kJpeg, bytes.data(), 4, 101), invalid("imagepersistance", 86, HasSubstr("(101)")));
    EXPECT_THAT(save(kPng, bytes.data(), 4, 50), invalid("imagepersistance", 91, HasSubstr("(3)")));
    EXPECT_THAT(save(5, bytes.data(), 4, 50), invalid("imagepersistance", 91, HasSubstr("(5)")));
    EXPECT_THAT(save(5, bytes.data(), 4), Raises<RuntimeException>("imagepersistance", 126, HasSubstr(" 5 ")));
    EXPECT_THAT(save(kTiff, nullptr, 4), invalid("tifffile", 68, null));
    EXPECT_THAT(save(kBmp, nullptr, 4), invalid("gdiplusimagefile", 464, null));
    EXPECT_THAT(save(kRaw, nullptr, 4), invalid("kavrelimageimpl", 160, null));
    EXPECT_THAT(save(kTiff, bytes.data(), 5), invalid("tifffile", 72, HasSubstr("=12, expectedBufferSize=15.")));
    EXPECT_THAT(save(kPng, bytes.data(), 5), invalid("gdiplusimagefile", 468, testing::_));
    EXPECT_THAT(save(kTiff, bytes.data(), 0), Raises<RuntimeException>("tifffile", 64));
    EXPECT_THAT(save(kPng, bytes.data(), 0), Raises<RuntimeException>("gdiplusimagefile", 460));
    // A line of 2^29 pixels with 4 bytes each has 2^31 bytes, one more than a signed 32-bit number
    // holds. SIZE_MAX gets the call past the check of the buffer size.
    EXPECT_THAT([&] { CImagePersistence::Save(kBmp, path, bytes.data(), SIZE_MAX, BGRa8, 1 << 29, 1, 0, kTopDown); },
                Raises<RuntimeException>("gdiplusimagefile", 477));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(Saving, RefusesAPicturePastTheLimitOfItsFormatAndKeepsTheEarlierFile) {
    const std::string path = m_folder / "file";
    const Bytes earlier = {1, 2, 3};
    // A refusal that comes too late meets a full disk, instead of writing gigabytes.
    const CFileSizeLimit limit(1 << 20);
    // Far smaller than the size that the saves declare, so a refusal has to come before the pixels
    // are read. The last save stops at 1 MiB, about 16 lines of 65536 bytes, and 64 are there.
    const Bytes lines(4 << 20);
    CImagePersistenceOptions quality;
    // 65536 x 65540 is 262144 bytes past 4 GiB. 65536 x 65535 leaves 65536 bytes, too few for the
    // 4-byte offsets of 65535 strips. RGB16 takes 16384 * 6 * 43691 bytes, 32768 too many. Mono16
    // in a BMP counts as the converted Mono8, which reaches 4 GiB exactly.
    const struct {
        EImageFileFormat format;
        EPixelType type;
        std::uint32_t width;
        std::uint32_t height;
        CImagePersistenceOptions* options;
        std::string source;
        unsigned line;
        std::string cause;
    } cases[] = {
        {kTiff, Mono8, 65536, 65540, nullptr, "tifffile", 800, "4 GiB"},
        // The lines fit, but not the table of their strips.
        {kTiff, Mono8, 65536, 65535, nullptr, "tifffile", 800, "4 GiB"},
        {kTiff, RGB16, 16384, 43691, nullptr, "tifffile", 800, "4 GiB"},
        {kBmp, Mono8, 65536, 65536, nullptr, "gdiplusimagefile", 800, "4 GiB"},
        {kJpeg, Mono8, 65501, 1, nullptr, "gdiplusimagefile", 472, "65501 x 1"},
        {kJpeg, Mono8, 1, 65501, &quality, "gdiplusimagefile", 472, "1 x 65501"},
        // Refused before the conversion, which would cost as much as the file.
        {kTiff, BayerRG8, 65536, 65540, nullptr, "tifffile", 800, "4 GiB"},
        {kBmp, Mono16, 65536, 65536, nullptr, "gdiplusimagefile", 800, "4 GiB"},
        {kJpeg, RGB8, 65501, 2, nullptr, "gdiplusimagefile", 472, "65501 x 2"},
    };
    const auto save = [&](EImageFileFormat format, EPixelType type, std::uint32_t width, std::uint32_t height,
                          CImagePersistenceOptions* options = nullptr) {
        return [=] {
            CImagePersistence::Save(format, path, lines.data(), SIZE_MAX, type, width, height, 0, kTopDown, options);
        };
    };
    for (const auto& test : cases) {
        WriteFile(path, earlier);
        EXPECT_THAT(save(test.format, test.type, test.width, test.height, test.options),
                    Raises<RuntimeException>(test.source, test.line, HasSubstr(test.cause)))
            << test.width << " x " << test.height;
        // The earlier bytes would be gone if the refusal came after the file was opened for
        // writing.
        EXPECT_EQ(ReadFile(path), earlier);
    }
    // Just below the limit, only the disk stops it.
    EXPECT_THAT(save(kTiff, Mono8, 65536, 65500), Raises<RuntimeException>("tifffile", 165));
}

TEST_F(Saving, EveryFormatReportsAFileThatItCannotOpenOrComplete) {
    CImagePersistenceOptions options;
    // The line of a JPEG error depends on whether options are given and, with them, on the type. A
    // failed TIFF write is reported at different lines for 8 and 16 bits.
    const struct {
        EImageFileFormat format;
        EPixelType type;
        CImagePersistenceOptions* options;
        std::string source;
        unsigned notOpened;
        unsigned notWritten;
        /// Of the message of a failed write, which then says why and names the file.
        std::string start;
    } cases[] = {
        {kRaw, Mono8, nullptr, "imagepersistance", 188, 182, "Error writing image to file '"},
        {kTiff, Mono8, nullptr, "tifffile", 92, 165, "Failed to write scanline "},
        {kTiff, Mono16, nullptr, "tifffile", 92, 154, "Failed to write scanline "},
        {kBmp, BGR8, nullptr, "gdiplusimagefile", 607, 607, "Failed to save image to disk. "},
        {kPng, BGR8, nullptr, "gdiplusimagefile", 607, 607, "Failed to save image to disk. "},
        {kJpeg, BGR8, nullptr, "gdiplusimagefile", 607, 607, "Failed to save image to disk. "},
        {kJpeg, BGR8, &options, "gdiplusimagefile", 592, 592, "Failed to save image to disk. "},
        {kJpeg, BGRa8, &options, "gdiplusimagefile", 584, 584, "Failed to save image to disk. "},
    };
    const std::string path = m_folder / "file";
    // Compared again at the end, so that a failed save that leaves its file open is noticed.
    const auto openFiles = CountOpenFiles();
    for (const auto& test : cases) {
        const CKavrelImage image = RandomImage(test.type, 400, 300);
        EXPECT_THAT([&] { image.Save(test.format, m_folder / ".", test.options); },
                    Raises<RuntimeException>(test.source, test.notOpened, HasSubstr(std::strerror(EISDIR))));
        WriteFile(m_folder / "read-only", {1, 2, 3});
        std::filesystem::permissions(m_folder / "read-only", std::filesystem::perms::owner_read);
        const auto saveReadOnly = [&] {
            const CPlainPermissions plain;
            image.Save(test.format, m_folder / "read-only", test.options);
        };
        EXPECT_THAT(saveReadOnly,
                    Raises<RuntimeException>(test.source, test.notOpened, HasSubstr(std::strerror(EACCES))));
        EXPECT_EQ(ReadFile(m_folder / "read-only"), (Bytes{1, 2, 3}));
        // Removed so that the next round makes it anew, instead of opening one that is read-only.
        std::filesystem::remove(m_folder / "read-only");

        image.Save(test.format, path, test.options);
        const std::size_t size = std::filesystem::file_size(path);
        // The first limit stops the save early, the second at its very last byte, which may be
        // written only when the file is closed. That error has to be reported as well.
        for (const std::size_t room : {size / 4, size - 1}) {
            const auto saveOnFullDisk = [&] {
                const CFileSizeLimit limit(room);
                image.Save(test.format, path, test.options);
            };
            // What the system says of a file that reaches the limit of its size.
            const auto why = AllOf(StartsWith(test.start), HasSubstr(std::strerror(EFBIG)), HasSubstr(path));
            EXPECT_THAT(saveOnFullDisk, Raises<RuntimeException>(test.source, test.notWritten, why)) << room;
            // What fitted stays on the disk: a failed save does not remove its file.
            EXPECT_EQ(std::filesystem::file_size(path), room);
        }
    }
    EXPECT_EQ(CountOpenFiles(), openFiles);
}

TEST_F(Saving, RunsSideBySideUnderAnyName) {
    const CKavrelImage image = RandomImage(Mono12, 64, 48);
    const auto saveAndLoadAll = [&](const std::string& name) {
        CImagePersistenceOptions options;
        std::vector<SPicture> pictures;
        for (const EImageFileFormat format : {kTiff, kJpeg, kPng, kBmp}) {
            // Options go to JPEG alone, since a PNG save with a quality is refused.
            image.Save(format, m_folder / name, format == kJpeg ? &options : nullptr);
            pictures.push_back(LoadPicture(m_folder / name));
        }
        image.Save(kRaw, m_folder / name);
        EXPECT_EQ(ReadFile(m_folder / name), BytesOf(image));
        return pictures;
    };
    // Declared after the image and the lambda, which the threads use by reference. If this
    // function is left early, the futures are destroyed first and wait for their threads.
    std::vector<std::future<std::vector<SPicture>>> results;
    // The threads have a file each and go through the formats in turn. The names have to reach the
    // file system unchanged: one is no valid UTF-8, and one would be misread as a printf format.
    for (const char* name : {"plain", "Größe-画像-😀", "not UTF-8 \xFF", "100%s%n"}) {
        results.push_back(std::async(std::launch::async, saveAndLoadAll, name));
    }
    const std::vector<SPicture> expected = saveAndLoadAll("main");
    for (auto& result : results) {
        EXPECT_EQ(result.get(), expected);
    }
}

}  // namespace
}  // namespace Kavrel::Test
