// Files that are cut short, damaged, or lying.

#include <algorithm>

#include "files/bmpfile.h"
#include "files/imagefiles.h"

namespace Kavrel::Test {
namespace {

// The place where failed BMP, PNG and JPEG decoding is reported. Damaged TIFF files are expected
// to fail in tifffile instead.
const auto kNotDecoded = Raises<RuntimeException>("imagepersistance", 355);

class DamagedFiles : public ImageFiles {
protected:
    // Image libraries may print warnings about damaged files. Capturing stderr for the whole test
    // and requiring it to be empty makes sure that none gets through.
    void SetUp() override { testing::internal::CaptureStderr(); }
    void TearDown() override { EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); }

    // Also leaves the encoded picture in m_folder / "file", which several tests then load or pass
    // to a tool.
    Bytes Encode(EImageFileFormat format, EPixelType type = BGRa8) {
        RandomImage(type, 18, 9).Save(format, m_folder / "file");
        return ReadFile(m_folder / "file");
    }

    /// A load that fails must throw RuntimeException. Nothing else is caught.
    bool Loads(const Bytes& content, IReusableImage& image) {
        WriteFile(m_folder / "damaged", content);
        try {
            CImagePersistence::Load(m_folder / "damaged", image);
            return true;
        } catch (const RuntimeException&) {
            return false;
        }
    }
};

// Gives bytes.size() if the pattern is absent, so a caller that adds to the result relies on a
// match.
std::ptrdiff_t Find(const Bytes& bytes, const Bytes& pattern) {
    return std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) - bytes.begin();
}

TEST_F(DamagedFiles, FailWhereverTheyAreCutAndLeaveTheImageAlone) {
    RunPillow("Image.effect_noise((18, 9), 50).save('progressive.jpg', progressive=True)");
    const Bytes files[] = {Encode(ImageFileFormat_Bmp), Encode(ImageFileFormat_Png), Encode(ImageFileFormat_Jpeg),
                           ReadFile(m_folder / "progressive.jpg"),
                           SBmpFile{.compression = 1, .data = {2, 9, 0, 0, 2, 8, 0, 1}}.Content()};
    for (const Bytes& file : files) {
        // One image serves for all cuts, so a failed load that changed it at any length would show
        // in IsValid() afterwards.
        CKavrelImage image;
        for (auto end = file.begin(); end != file.end(); ++end) {
            ASSERT_FALSE(Loads({file.begin(), end}, image)) << end - file.begin() << " of " << file.size();
        }
        EXPECT_FALSE(image.IsValid());
        EXPECT_TRUE(Loads(file, image));
    }
}

TEST_F(DamagedFiles, CutTiffLoadsWholeOrNotAtAll) {
    const Bytes directoryLast = Encode(ImageFileFormat_Tiff, RGB8);
    // Has to follow Encode directly, as it reads the file that Encode has just written.
    const SPicture picture = LoadPicture(m_folder / "file");
    RunPillow("Image.open('file').copy().save('a.tif')");
    for (const Bytes& file : {directoryLast, ReadFile(m_folder / "a.tif")}) {
        for (auto end = file.begin(); end != file.end(); ++end) {
            // A new image for each cut keeps pixels of an earlier load from filling lines that
            // this one left out. A cut may still load if the lost bytes do not matter, but then
            // the picture must be complete.
            CKavrelImage image;
            ASSERT_TRUE(!Loads({file.begin(), end}, image) || PictureOf(image) == picture) << end - file.begin();
        }
    }
}

TEST_F(DamagedFiles, AreSurvivedWhicheverByteIsWrong) {
    for (const auto format : {ImageFileFormat_Bmp, ImageFileFormat_Tiff, ImageFileFormat_Jpeg, ImageFileFormat_Png}) {
        Bytes file = Encode(format);
        CKavrelImage image;
        for (std::uint8_t& byte : file) {
            // Flips the lower seven bits, so 0x00 becomes 0x7F. The same operation after the load
            // restores the byte, so that exactly one byte is wrong at a time.
            byte ^= 0x7F;
            const bool loaded = Loads(file, image);
            EXPECT_FALSE(loaded && format == ImageFileFormat_Png) << "only PNG has checksums";
            byte ^= 0x7F;
        }
    }
}

TEST_F(DamagedFiles, AreNotFilledUpWithGrey) {
    Bytes jpeg = Encode(ImageFileFormat_Jpeg);
    // Removes 38 bytes of picture data but keeps the last two, the end marker. The file looks
    // properly finished, and only the missing data can give it away.
    jpeg.erase(jpeg.end() - 40, jpeg.end() - 2);
    EXPECT_THAT([&] { LoadPicture(jpeg); }, kNotDecoded);

    Encode(ImageFileFormat_Tiff, Mono8);
    Run("tiffcp -c jpeg -r 16 file jpeg.tif");
    // Shows that the file loads before it is damaged, so the failure below comes from the damage
    // alone.
    EXPECT_EQ(LoadPicture(m_folder / "jpeg.tif").height, 9);
    Bytes tiff = ReadFile(m_folder / "jpeg.tif");
    // Puts the JPEG end marker into the compressed data, 30 bytes after the start-of-scan marker
    // FF DA. With 16 rows to a strip, the 9 lines share one strip, which now ends early.
    std::copy_n(jpeg.end() - 2, 2, tiff.begin() + Find(tiff, {0xFF, 0xDA}) + 30);
    WriteFile(m_folder / "jpeg.tif", tiff);
    EXPECT_THAT([&] { LoadPicture(m_folder / "jpeg.tif"); }, Raises<RuntimeException>("tifffile", 284));
}

TEST_F(DamagedFiles, CannotRunOutOfTheirLines) {
    for (const Bytes& commands : {Bytes{5, 9}, Bytes{2, 9, 0, 3, 1, 2, 3, 0}, Bytes{0, 2, 5, 0}, Bytes{0, 2, 0, 3}}) {
        SBmpFile file{.compression = 1, .data = commands};
        // Four more zero bytes follow the commands, so that it is the commands leaving the 2 x 2
        // picture that must be noticed, and not merely the end of the file.
        file.data.resize(commands.size() + 4);
        EXPECT_THAT([&] { LoadPicture(file.Content()); }, kNotDecoded);
    }
}

TEST_F(DamagedFiles, HaveNoPixelsInTheirColourTable) {
    for (const std::uint32_t headerSize : {12, 16, 40}) {
        // With a 40-byte header the pixels start at 14 + 40 + 1024 = 1078, but the offset says
        // 1070. All 8 bytes would then come from the last two colours, and the file is long enough
        // for that to go unnoticed.
        const SBmpFile bmp{.headerSize = headerSize, .data = {1, 2, 0, 0, 3, 4, 0, 0}, .offsetShift = -8};
        EXPECT_THAT([&] { LoadPicture(bmp.Content()); }, kNotDecoded) << headerSize;
    }
    // The three masks end at 14 + 40 + 12 = 66, and the offset of 62 points at the last of them.
    const SBmpFile masked{
        .bitCount = 32, .compression = 3, .masks = {0xFF, 0xFF00, 0xFF0000}, .data = Bytes(16), .offsetShift = -4};
    EXPECT_THAT([&] { LoadPicture(masked.Content()); }, kNotDecoded);
}

TEST_F(DamagedFiles, GetNoMemoryForAnAbsurdSize) {
    for (const std::uint32_t compression : {0, 1}) {
        const SBmpFile bmp{.width = INT32_MAX, .height = INT32_MAX, .compression = compression, .data = {0, 1}};
        EXPECT_THAT([&] { LoadPicture(bmp.Content()); }, kNotDecoded);
    }

    WriteFile(m_folder / "a.png", Encode(ImageFileFormat_Png));
    // Sets the top bytes of width and height, which turns 18 x 9 into 16777234 x 16777225. The
    // header's checksum is computed again, so the size itself has to be refused.
    const Bytes png = RunPillow(
        "import zlib; b = bytearray(open('a.png', 'rb').read()); b[16] = b[20] = 1; "
        "b[29:33] = zlib.crc32(b[12:29]).to_bytes(4, 'big'); sys.stdout.buffer.write(b)");
    EXPECT_THAT([&] { LoadPicture(png); }, kNotDecoded);

    Encode(ImageFileFormat_Tiff, RGB16);
    // At 6 bytes a pixel, a line of 2000000000 pixels takes 12000000000 bytes, more than 32 bits
    // can hold.
    for (const std::string width : {"1000000", "2000000000"}) {
        Run("tiffcp -c zip -r 9 file a.tif && tiffset -s 278 1000000 a.tif && tiffset -s 257 1000000 a.tif && "
            "tiffset -s 256 " +
            width + " a.tif");
        EXPECT_THAT([&] { LoadPicture(m_folder / "a.tif"); }, Raises<RuntimeException>("tifffile", 284));
    }
}

TEST_F(DamagedFiles, AreNotConfusedWithLargeFlatPictures) {
    // The counterpart to the absurd sizes: a flat picture shrinks to a tiny file, so a small file
    // alone is no reason to refuse 100000000 pixels.
    RunPillow(
        "i = Image.new('L', (10000, 10000)); i.save('a.png', compress_level=9); i.save('a.jpg', progressive=True); "
        "i.save('a.tif', compression='tiff_adobe_deflate', tiffinfo={277: 1})");
    CKavrelImage image;
    for (const char* name : {"a.png", "a.jpg", "a.tif"}) {
        image.Load(m_folder / name);
        EXPECT_EQ(image.GetImageSize(), 100'000'000) << name;
    }
}

}  // namespace
}  // namespace Kavrel::Test
