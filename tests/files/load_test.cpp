/*
 * Makes image files with Pillow, ffmpeg, the libtiff tools, libtiff itself and hand-built bytes,
 * and checks what the library loads from them. The tests write files into the fixture's folder,
 * load them by path or from their bytes, and compare the result with a picture got by other means,
 * or the exception with its source and line number. Several refusal tests load into an image that
 * already holds a picture, which has to survive the failure. Many tables reuse one file name, so a
 * row has to write its file before it loads it.
 */
#include <kavrel/kavrelbitmapimage.h>

#include <tiffio.h>

#include <tuple>

#include "files/bmpfile.h"
#include "files/imagefiles.h"

namespace Kavrel::Test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

using Loading = ImageFiles;

// The fixed seed gives the same noise in each Python run. Four bytes per pixel are enough for the
// modes used here, and Pillow ignores what a narrower mode leaves over. With a width of 37, the
// lines of a BMP need padding: 37 grey bytes become 40.
constexpr char kPillowNoise[] =
    "import random; noise = lambda mode: Image.frombytes(mode, (37, 21), random.Random(1).randbytes(37 * 21 * 4)); ";

TEST_F(Loading, ReadsWhatPillowWritesAsPillowDoes) {
    // Palette pictures are expected as their indices in Mono8, not as colours. A transparent grey
    // or index does not change the type, while a transparent colour in an RGB picture makes it
    // BGRa8.
    const std::tuple<std::string, std::string, EPixelType, std::string> cases[] = {
        {"noise('L').save('f', 'png', transparency=7)", "L", Mono8, "L"},
        {"noise('RGB').quantize().save('f', 'png', transparency=7)", "P", Mono8, "P"},
        {"noise('LA').save('f', 'png')", "RGBA", BGRa8, "BGRA"},
        {"i = noise('RGB'); i.save('f', 'png', transparency=i.getpixel((3, 3)))", "RGBA", BGRa8, "BGRA"},
        {"noise('RGB').quantize().save('f', 'bmp')", "P", Mono8, "P"},
        {"noise('L').save('f', 'jpeg', progressive=True)", "L", Mono8, "L"},
        {"noise('RGB').save('f', 'jpeg')", "RGB", BGR8, "BGR"},
        {"noise('RGB').save('f', 'jpeg', progressive=True, subsampling=0)", "RGB", BGR8, "BGR"},
    };
    // Saves and decodes in one Python run, and leaves 'f' behind for the loads below, so it has to
    // run before them. The name has no extension that could hint at the format.
    const auto saveAndDecode = [&](const std::string& save, const std::string& mode, const std::string& layout) {
        return RunPillow(kPillowNoise + save + "; sys.stdout.buffer.write(Image.open('f').convert('" + mode +
                         "').tobytes('raw', '" + layout + "'))");
    };
    for (const auto& [save, mode, type, layout] : cases) {
        const SPicture expected{type, 37, 21, saveAndDecode(save, mode, layout)};
        EXPECT_EQ(LoadPicture(m_folder / "f"), expected) << save;
        EXPECT_EQ(LoadPicture(ReadFile(m_folder / "f")), expected) << save;
    }
}

TEST_F(Loading, ReadsWhatFfmpegWrites) {
    const std::tuple<EPixelType, std::string, std::string> cases[] = {
        {Mono8, "-flags +ildct ", "interlaced.png"},
        {BGR8, "-flags +ildct -pred paeth ", "interlaced.png"},
        {BGRa8, "", "a.png"},
        {BGR8, "", "a.bmp"},
        {Mono16, "", "a.tif"},
        {RGB8, "", "a.tif"},
    };
    for (const auto& [type, options, name] : cases) {
        const SPicture picture = PictureOf(RandomImage(type, 37, 21));
        EncodeWithFfmpeg(picture, options + name);
        EXPECT_EQ(LoadPicture(m_folder / name), picture) << name;
    }

    // ffmpeg puts alpha into the fourth byte of a BMP without bit fields, which the format leaves unused.
    const SPicture translucent{BGRa8, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
    EncodeWithFfmpeg(translucent, "a.bmp");
    EXPECT_EQ(LoadPicture(m_folder / "a.bmp"), (SPicture{BGRa8, 2, 1, {1, 2, 3, 0xFF, 5, 6, 7, 0xFF}}));

    // The samples are given low byte first, so red is 0x1211. Loading keeps the high bytes 0x12,
    // 0x22 and 0x32, turns their order into blue, green, red and adds an opaque alpha, although
    // the picture came from a type without one.
    EncodeWithFfmpeg({RGB16, 1, 1, {0x11, 0x12, 0x21, 0x22, 0x31, 0x32}}, "deep.png");
    EXPECT_EQ(LoadPicture(m_folder / "deep.png"), (SPicture{BGRa8, 1, 1, {0x32, 0x22, 0x12, 0xFF}}));
}

TEST_F(Loading, ReadsEveryKindOfBmp) {
    const Bytes greys = {3, 4, 0, 0, 1, 2, 0, 0};
    // Read as a little-endian number, this is 0x40302010. The masks stand in the order red, green,
    // blue, alpha, so 0xFF0000 as the red mask picks 0x30, which lands third in BGRa8.
    const Bytes pixel = {0x10, 0x20, 0x30, 0x40};
    const auto fields = [&](std::uint32_t headerSize, std::uint32_t compression, std::vector<std::uint32_t> masks) {
        return SBmpFile{headerSize, 1, 1, 32, compression, std::move(masks), pixel};
    };
    // In the run-length row, the move goes from the start of the middle line to the fourth pixel
    // of the top one, and the pixels it skips become 0. In the last row the masks differ in width,
    // and the values are scaled to 0..255 and rounded: red 3 of 1023 gives 1, green 8 of 1023
    // gives 2, blue 16 of 31 gives 132, and alpha 1 of 3 gives 85.
    const std::pair<SBmpFile, Bytes> cases[] = {
        {{.headerSize = 12, .data = greys}, {1, 2, 3, 4}},
        {{.headerSize = 16, .data = greys}, {1, 2, 3, 4}},
        {{.headerSize = 36, .data = greys}, {1, 2, 3, 4}},
        {{.headerSize = 64, .data = greys}, {1, 2, 3, 4}},
        {{.headerSize = 124, .height = -2, .data = greys}, {3, 4, 1, 2}},
        {{.data = {3, 4, 0, 0, 1, 2}}, {1, 2, 3, 4}},
        // A run; three values with their padding; a new line; a move right and up; a run; the end.
        {{.width = 5, .height = 3, .compression = 1, .data = {2, 9, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 3, 1, 1, 7, 0, 1}},
         {0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 9, 9, 1, 2, 3}},
        // Without an alpha mask, the fourth byte is unused. Only bit fields give one.
        {fields(40, 0, {}), {0x10, 0x20, 0x30, 0xFF}},
        {fields(124, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}), {0x10, 0x20, 0x30, 0xFF}},
        {fields(40, 3, {0xFF0000, 0xFF00, 0xFF}), {0x10, 0x20, 0x30, 0xFF}},
        {fields(124, 3, {0xFF0000, 0xFF00, 0xFF, 0}), {0x10, 0x20, 0x30, 0xFF}},
        {fields(124, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}), pixel},
        {fields(40, 3, {0xFF000000, 0xFF0000, 0xFF00}), {0x20, 0x30, 0x40, 0xFF}},
        {fields(40, 6, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}), {0x30, 0x20, 0x10, 0x40}},
        {fields(108, 3, {0x3FF00000, 0xFFC00, 0x1F, 0xC0000000}), {132, 2, 1, 85}},
    };
    for (const auto& [file, pixels] : cases) {
        EXPECT_EQ(LoadPicture(file.Content()).pixels, pixels) << file.headerSize << ' ' << file.compression;
    }
}

TEST_F(Loading, RefusesDepthsThatNoPixelTypeHas) {
    const SPicture picture = PictureOf(RandomImage(BGR8, 8, 2));
    const std::pair<std::string, std::string> cases[] = {
        {"-pix_fmt gray16be ", "ä.png"},
        {"-pix_fmt monob ", "a.png"},
        {"-pix_fmt monob ", "a.bmp"},
        {"-pix_fmt rgb565le ", "a.bmp"},
    };
    for (const auto& [options, name] : cases) {
        const std::string path = m_folder / name;
        EncodeWithFfmpeg(picture, options + name);
        EXPECT_THAT([&] { LoadPicture(path); },
                    Raises<RuntimeException>("gdiplusimagefile", 714,
                                             "The type of the loaded image '" + path + "' is not supported."));
    }
    RunPillow("Image.new('P', (8, 2)).save('a.png', bits=4)");
    EXPECT_THAT([&] { LoadPicture(ReadFile(m_folder / "a.png")); },
                Raises<RuntimeException>("gdiplusimagefile", 716,
                                         "The type of the image loaded from memory is not supported."));
}

TEST_F(Loading, ReadsTiffInAnyCompressionAndByteOrder) {
    const CKavrelImage image = RandomImage(RGB16, 37, 21);
    image.Save(ImageFileFormat_Tiff, m_folder / "a.tif");
    // Covers little-endian, big-endian and BigTIFF files. -r 100 puts all 21 lines into one strip,
    // and -r 4 makes five strips of four lines and one of a single line. RGB16 samples have two
    // bytes, so a wrong byte order would show.
    for (const std::string options : {"-L -r 100", "-B -c lzw:2 -r 4", "-8 -c zip", "-c packbits"}) {
        Run("tiffcp " + options + " a.tif b.tif");
        EXPECT_EQ(LoadPicture(m_folder / "b.tif"), PictureOf(image)) << options;
    }
}

TEST_F(Loading, ReadsGreyTiffWithoutSamplesPerPixelAsPillowWritesIt) {
    for (const auto& [mode, type] : {std::pair{"L", Mono8}, std::pair{"I;16", Mono16}}) {
        const std::string save = kPillowNoise + std::string("noise('") + mode + "').save('f.tif'); ";
        const Bytes pixels = RunPillow(save + "sys.stdout.buffer.write(Image.open('f.tif').tobytes())");
        // Guards the premise: if Pillow wrote the tag, the load below would no longer test its
        // absence, for which TIFF defines a default of 1.
        ASSERT_THAT(ToText(Run("tiffdump f.tif")), Not(HasSubstr("SamplesPerPixel"))) << mode;
        EXPECT_EQ(LoadPicture(m_folder / "f.tif"), (SPicture{type, 37, 21, pixels})) << mode;
    }
}

TEST_F(Loading, RefusesOtherTiffLayoutsAndLeavesTheImageAlone) {
    RandomImage(RGB8, 37, 21).Save(ImageFileFormat_Tiff, m_folder / "rgb.tif");
    RandomImage(Mono8, 37, 21).Save(ImageFileFormat_Tiff, m_folder / "grey.tif");
    // tiffset -s sets a tag and -u removes it: 258 is the bits per sample, 259 the compression,
    // 262 the photometric interpretation and 277 the samples per pixel. The first four rows give
    // separate planes, a fourth sample, inverted grey and tiles. Tags are edited in a copy,
    // because later rows need the source files intact.
    const std::pair<std::string, unsigned> cases[] = {
        {"tiffcp -p separate rgb.tif b.tif", 264},
        {"tiff2rgba rgb.tif b.tif", 264},
        {"cp grey.tif b.tif && tiffset -s 262 0 b.tif", 264},
        {"tiffcp -t rgb.tif b.tif", 264},
        {"cp grey.tif b.tif && tiffset -s 259 12345 b.tif", 264},
        {"cp grey.tif b.tif && tiffset -u 258 b.tif", 215},
        {"cp rgb.tif b.tif && tiffset -u 277 b.tif", 264},
        {"cp grey.tif b.tif && tiffset -u 262 b.tif", 235},
    };
    // Its type and size differ from those of the files, so even a load that only resets the image
    // before it fails would be noticed.
    const CKavrelImage before = RandomImage(Mono16, 5, 3);
    for (const auto& [command, line] : cases) {
        Run(command);
        CKavrelImage image;
        image.CopyImage(before);
        EXPECT_THAT([&] { image.Load(m_folder / "b.tif"); },
                    Raises<RuntimeException>("tifffile", line, EndsWith(m_folder / "b.tif")))
            << command;
        EXPECT_EQ(PictureOf(image), PictureOf(before)) << command;
    }
}

TEST_F(Loading, RefusesTiffOfSignedOrFloatSamples) {
    // Such samples have the bits of unsigned ones, and would load as noise.
    const std::tuple<std::uint16_t, std::uint16_t, std::uint16_t> cases[] = {
        {1, 8, SAMPLEFORMAT_INT}, {1, 16, SAMPLEFORMAT_INT}, {1, 16, SAMPLEFORMAT_IEEEFP}, {3, 8, SAMPLEFORMAT_INT}};
    const CKavrelImage before = RandomImage(Mono16, 5, 3);
    for (const auto& [samples, bits, sampleFormat] : cases) {
        const std::string name = m_folder / "b.tif";
        TIFF* tiff = TIFFOpen(name.c_str(), "w");
        ASSERT_NE(tiff, nullptr);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 4);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 2);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
        TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, sampleFormat);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 2);
        // Four pixels: three samples of 8 bits make 12 bytes, one of 16 bits makes 8.
        Bytes line(4 * samples * bits / 8, 0x80);
        for (std::uint32_t y = 0; y < 2; ++y) {
            ASSERT_EQ(TIFFWriteScanline(tiff, line.data(), y, 0), 1);
        }
        // Closing writes the directory. Without it the load below would fail for another reason
        // than the sample format.
        TIFFClose(tiff);

        CKavrelImage image;
        image.CopyImage(before);
        EXPECT_THAT([&] { image.Load(name); }, Raises<RuntimeException>("tifffile", 264, EndsWith(name)))
            << bits << " bits of format " << sampleFormat;
        EXPECT_EQ(PictureOf(image), PictureOf(before));
    }
}

TEST_F(Loading, GoesByContentAndNotByName) {
    const CKavrelImage image = RandomImage(Mono8, 5, 3);
    image.Save(ImageFileFormat_Tiff, m_folder / "a.PNG");
    image.Save(ImageFileFormat_Png, m_folder / "a.tiff");
    EXPECT_EQ(LoadPicture(m_folder / "a.PNG"), PictureOf(image));
    EXPECT_EQ(LoadPicture(m_folder / "a.tiff"), PictureOf(image));

    CKavrelImage target;
    // a.PNG holds a TIFF, which loads by path but is refused from memory. In the call after it
    // both arguments are bad, and the null pointer is reported before the size of 0.
    const Bytes tiff = ReadFile(m_folder / "a.PNG");
    EXPECT_THAT([&] { LoadPicture(tiff); }, Raises<RuntimeException>("imagepersistance", 353));
    EXPECT_THAT([&] { CImagePersistence::LoadFromMemory(nullptr, 0, target); },
                Raises<InvalidArgumentException>("imagepersistance", 345));
    EXPECT_THAT([&] { CImagePersistence::LoadFromMemory(tiff.data(), 0, target); },
                Raises<InvalidArgumentException>("imagepersistance", 348));
}

/// A grey TIFF with these strips of one line each, as they are coded. An empty one is left out.
void WriteStrips(const std::string& name, std::uint32_t width, std::uint16_t compression, std::vector<Bytes> strips) {
    TIFF* tiff = TIFFOpen(name.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(strips.size()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    // One line per strip makes the number of strips the height. The compression is only declared:
    // the raw writes below store the bytes as they are, so the caller has to encode them.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    for (std::uint32_t strip = 0; strip < strips.size(); ++strip) {
        const auto size = static_cast<tmsize_t>(strips[strip].size());
        ASSERT_TRUE(size == 0 || TIFFWriteRawStrip(tiff, strip, strips[strip].data(), size) == size);
    }
    TIFFClose(tiff);
}

TEST_F(Loading, SaysWhyAFileDoesNotLoadAndLeavesTheImageAlone) {
    const CKavrelImage image = RandomImage(Mono8, 5, 3);
    image.Save(ImageFileFormat_Raw, m_folder / "raw.bmp");
    image.Save(ImageFileFormat_Png, m_folder / "a.png");
    image.Save(ImageFileFormat_Tiff, m_folder / "a.tif");
    image.Save(ImageFileFormat_Jpeg, m_folder / "a.jpg");
    const Bytes png = ReadFile(m_folder / "a.png");
    const Bytes tiff = ReadFile(m_folder / "a.tif");
    Bytes jpeg = ReadFile(m_folder / "a.jpg");
    // The closing chunk of a PNG takes 12 bytes, so a cut of 20 also damages the chunk before it.
    WriteFile(m_folder / "cut.png", {png.begin(), png.end() - 20});
    WriteFile(m_folder / "cut.tif", {tiff.begin(), tiff.begin() + 16});
    // The frame of a baseline picture marked as one of arithmetic coding.
    const Bytes baseline = {0xFF, 0xC0};
    *(std::search(jpeg.begin(), jpeg.end(), baseline.begin(), baseline.end()) + 1) = 0xC9;
    WriteFile(m_folder / "arithmetic.jpg", jpeg);
    RunPillow("Image.new('CMYK', (5, 3)).save('cmyk.jpg')");
    WriteFile(m_folder / "rle24.bmp", SBmpFile{.bitCount = 24, .compression = 4, .data = Bytes(16)}.Content());
    WriteFile(m_folder / "2bit.bmp", SBmpFile{.bitCount = 2, .data = Bytes(8)}.Content());
    // The headers of an 8 x 8 grey picture up to its first scan, without tables.
    const auto jpegHeaders = [](std::uint8_t frame, std::uint8_t precision) {
        Bytes file = {0xFF, 0xD8, 0xFF, frame, 0, 11, precision, 0, 8, 0, 8, 1, 1, 0x11, 0};
        const Bytes scan = {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0, 0, 0xFF, 0xD9};
        file.insert(file.end(), scan.begin(), scan.end());
        return file;
    };
    WriteFile(m_folder / "12bit.jpg", jpegHeaders(0xC1, 12));
    WriteFile(m_folder / "lossless.jpg", jpegHeaders(0xC3, 8));
    // An 8-bit sequential frame is of a supported kind, so this file passes the check of the type
    // and fails only in decoding, at 341 instead of 714.
    WriteFile(m_folder / "tableless.jpg", jpegHeaders(0xC1, 8));
    // Pillow writes its directory first, so a cut leaves it, and a strip that ends past the file.
    RunPillow("Image.new('L', (7, 4)).save('pillow.tif')");
    const Bytes pillow = ReadFile(m_folder / "pillow.tif");
    WriteFile(m_folder / "cut-strip.tif", {pillow.begin(), pillow.end() - 8});
    WriteStrips(m_folder / "short-strip.tif", 7, COMPRESSION_NONE, {Bytes(7), Bytes(7), Bytes(6)});
    // A literal run of 7 bytes, twice, around a strip that is missing.
    const Bytes line = {6, 1, 2, 3, 4, 5, 6, 7};
    // The count byte of a literal run is one less than its length, so the 6 announces 7 bytes.
    WriteStrips(m_folder / "missing-strip.tif", 7, COMPRESSION_PACKBITS, {line, {}, line});

    // By path, 343 is for what cannot be read, 339 for unknown content, 341 for a known format
    // with damaged data, and 714 for a kind of picture that is not supported. From memory, 353,
    // 355 and 716 take the place of the last three, except that a damaged TIFF gives 353, like
    // unknown content.
    const struct {
        const char* name;
        const char* source;
        unsigned fileLine;
        /// Of the file's content in memory, 0 without one.
        unsigned blockLine;
    } cases[] = {
        {"missing.tif", "imagepersistance", 343, 0},         {".", "imagepersistance", 343, 0},
        {"raw.bmp", "imagepersistance", 339, 353},           {"cut.png", "imagepersistance", 341, 355},
        {"cut.tif", "imagepersistance", 341, 353},           {"cmyk.jpg", "gdiplusimagefile", 714, 716},
        {"arithmetic.jpg", "gdiplusimagefile", 714, 716},    {"rle24.bmp", "gdiplusimagefile", 714, 716},
        {"2bit.bmp", "gdiplusimagefile", 714, 716},          {"12bit.jpg", "gdiplusimagefile", 714, 716},
        {"lossless.jpg", "gdiplusimagefile", 714, 716},      {"tableless.jpg", "imagepersistance", 341, 355},
        {"cut-strip.tif", "imagepersistance", 341, 353},     {"short-strip.tif", "imagepersistance", 341, 353},
        {"missing-strip.tif", "imagepersistance", 341, 353},
    };
    for (const auto& c : cases) {
        const std::string path = m_folder / c.name;
        CKavrelImage target;
        target.CopyImage(image);
        EXPECT_THAT([&] { target.Load(path); }, Raises<RuntimeException>(c.source, c.fileLine, HasSubstr(path)))
            << c.name;
        if (c.blockLine != 0) {
            const Bytes content = ReadFile(path);
            // Uses the same target as the load by path, so the comparison below covers both
            // failures. Bytes in memory have no name, and the message must not show an empty one
            // in quotes.
            EXPECT_THAT([&] { CImagePersistence::LoadFromMemory(content.data(), content.size(), target); },
                        Raises<RuntimeException>(c.blockLine == 716 ? "gdiplusimagefile" : "imagepersistance",
                                                 c.blockLine, Not(HasSubstr("''"))))
                << c.name;
        }
        EXPECT_EQ(PictureOf(target), PictureOf(image)) << c.name;
    }
}

TEST_F(Loading, FillsAnImageThatPadsItsLines) {
    const CKavrelImage image = RandomImage(Mono8, 3, 2);
    const Bytes pixels = BytesOf(image);
    CKavrelBitmapImage bitmap;
    image.Save(ImageFileFormat_Tiff, m_folder / "a.tif");
    bitmap.Load(m_folder / "a.tif");
    EXPECT_EQ(PictureOf(bitmap), PictureOf(image));

    // Overwrites the padding too, so that the zeros expected below can only come from the next
    // load. The buffer exists since the first load, and the PNG has the same type and size.
    std::fill_n(static_cast<std::uint8_t*>(bitmap.GetBuffer()), bitmap.GetImageSize(), 0xFF);
    image.Save(ImageFileFormat_Png, m_folder / "a.png");
    bitmap.Load(m_folder / "a.png");
    EXPECT_EQ(BytesOf(bitmap), (Bytes{pixels[0], pixels[1], pixels[2], 0, pixels[3], pixels[4], pixels[5], 0}));
}

}  // namespace
}  // namespace Kavrel::Test
