// Images that callers implement themselves, and which need not keep the promises of the library's own.

#include <kavrel/aviwriter.h>
#include <kavrel/flatfield.h>
#include <kavrel/imageformatconverter.h>
#include <kavrel/imagepersistence.h>
#include <kavrel/kavrelbitmapimage.h>
#include <kavrel/kavrelimage.h>
#include <kavrel/videowriter.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "support/buffers.h"
#include "support/errors.h"
#include "support/files.h"
#include "support/logcapture.h"

namespace Kavrel::Test {
namespace {

/// Says that it is valid, and gives no memory.
template <class Base>
class CHollow : public Base {
public:
    // The type is all that varies; the size is fixed at 64 x 48 without padding, so that tests can
    // work out offsets and byte counts by hand.
    explicit CHollow(EPixelType type) : m_type(type) {}

    bool IsValid() const override { return true; }
    EPixelType GetPixelType() const override { return m_type; }
    std::uint32_t GetWidth() const override { return 64; }
    std::uint32_t GetHeight() const override { return 48; }
    std::size_t GetPaddingX() const override { return 0; }
    EImageOrientation GetOrientation() const override { return ImageOrientation_TopDown; }
    // Both overloads have to give null, as a reader takes the const one and a writer the other.
    const void* GetBuffer() const override { return nullptr; }
    void* GetBuffer() override { return nullptr; }
    // 6144 bytes are enough for 64 x 48 pixels of one or two bytes, so a check of the size alone
    // finds nothing to refuse and the null pointer has to be noticed itself.
    std::size_t GetImageSize() const override { return 2 * 64 * 48; }
    bool IsUnique() const override { return true; }
    bool GetStride(std::size_t& strideBytes) const override {
        // One byte a pixel for Mono8 and two for any other type, so the stride is 64 or 128.
        strideBytes = 64 * (m_type == Mono8 ? 1 : 2);
        return true;
    }

private:
    EPixelType m_type;
};

using CHollowImage = CHollow<IImage>;

/// A class of the caller's own that takes the library's image base.
class CHollowBaseImage : public CHollow<CKavrelImageBase> {
public:
    using CHollow::CHollow;

    // Accepts any type, so that filling such an image is not turned down over its format before
    // its memory is asked for.
    bool IsSupportedPixelType(EPixelType /*pixelType*/) const override { return true; }
    bool IsAdditionalPaddingSupported() const override { return false; }
    // The resets do nothing: whatever a caller asks for, the image goes on reporting its old type
    // and size. Derived classes build on that.
    void Reset(EPixelType /*pixelType*/, std::uint32_t /*width*/, std::uint32_t /*height*/, std::size_t /*paddingX*/,
               EImageOrientation /*orientation*/) override {}
    void Reset(EPixelType /*pixelType*/, std::uint32_t /*width*/, std::uint32_t /*height*/,
               EImageOrientation /*orientation*/) override {}
    void Release() override {}
};

// Passes an image with a null buffer to each entry that reads one, and then checks that no
// destination was changed on the way to the exception.
TEST(CallerImage, WithoutMemoryIsRefusedEverywhere) {
    const CLogCapture log;
    const CTempFolder folder;
    const std::string file = folder / "hollow";
    const Bytes pixels = CountingBytes(12);
    CKavrelImage image;
    // A picture of 4 x 3 that differs from the hollow one in size and content, so that a reset or
    // a partial copy would show below.
    image.CopyImage(pixels.data(), pixels.size(), Mono8, 4, 3, 0);
    CKavrelBitmapImage bitmap = CKavrelBitmapImage::Create(BGR8, 2, 2);
    const Win::HBITMAP handle = bitmap;
    CImageFormatConverter converter;
    // Has the type and size of the hollow image, so the entry that converts into a plain buffer
    // passes one of 3072 bytes, which is enough.
    CKavrelImage converted = CKavrelImage::Create(Mono8, 64, 48);
    CAviWriter avi;
    // Opened for the very format that the hollow image reports, so that its null buffer is what is
    // left to refuse.
    avi.Open(folder / "hollow.avi", 25, Mono8, 64, 48);

    // The type steers the path: the same call to save a raw file expects its exception from one
    // source for Mono8 and from another for Mono12p, and PNG differs likewise between Mono8 and
    // Mono16. The last two fields are the source name and line that the exception has to carry.
    const struct {
        const char* entry;
        EPixelType type;
        std::function<void(const IImage&)> use;
        const char* source;
        unsigned line;
    } cases[] = {
        {"copy", Mono8, [&](const IImage& hollow) { image.CopyImage(hollow); }, "kavrelimageimpl", 160},
        {"copy with padding", Mono8, [&](const IImage& hollow) { image.CopyImage(hollow, 2); }, "kavrelimageimpl", 160},
        {"bitmap", Mono16, [&](const IImage& hollow) { bitmap.CopyImage(hollow); }, "kavrelbitmapimageimpl", 135},
        {"convert into an image", Mono8, [&](const IImage& hollow) { converter.Convert(converted, hollow); },
         "pixelformatconverter", 46},
        {"convert into a buffer", Mono8,
         [&](const IImage& hollow) { converter.Convert(converted.GetBuffer(), converted.GetImageSize(), hollow); },
         "pixelformatconverter", 46},
        {"raw", Mono8, [&](const IImage& hollow) { CImagePersistence::Save(ImageFileFormat_Raw, file, hollow); },
         "kavrelimageimpl", 160},
        {"unpacked raw", Mono12p,
         [&](const IImage& hollow) { CImagePersistence::Save(ImageFileFormat_Raw, file, hollow); },
         "pixelformatconverter", 46},
        {"TIFF", Mono8, [&](const IImage& hollow) { CImagePersistence::Save(ImageFileFormat_Tiff, file, hollow); },
         "tifffile", 68},
        {"PNG", Mono8, [&](const IImage& hollow) { CImagePersistence::Save(ImageFileFormat_Png, file, hollow); },
         "gdiplusimagefile", 464},
        {"converted PNG", Mono16,
         [&](const IImage& hollow) { CImagePersistence::Save(ImageFileFormat_Png, file, hollow); },
         "pixelformatconverter", 46},
        {"AVI", Mono8, [&](const IImage& hollow) { avi.Add(hollow); }, "aviwriterimpl", 338},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const CHollowImage hollow(c.type);
        EXPECT_THAT([&] { c.use(hollow); }, Raises<InvalidArgumentException>(c.source, c.line));
    }
    // The refusals have to come before any destination is reset: the copy still holds its 12
    // bytes, the bitmap its handle and type, no file was created and no frame was counted.
    EXPECT_EQ(BytesOf(image), pixels);
    EXPECT_EQ(image.GetWidth(), 4U);
    EXPECT_EQ(static_cast<Win::HBITMAP>(bitmap), handle);
    EXPECT_EQ(bitmap.GetPixelType(), BGR8);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(avi.GetCountOfAddedImages(), 0U);
}

// The opposite direction: the image is the destination, accepts the reset without doing anything,
// and then has no memory to write to.
TEST(CallerImage, WithoutMemoryIsNotFilled) {
    const CTempFolder folder;
    const Bytes pixels = CountingBytes(64 * 48);
    CKavrelImage picture;
    // The picture has the size that the hollow image reports, so a difference in size cannot be
    // the reason for the refusal.
    picture.CopyImage(pixels.data(), pixels.size(), Mono8, 64, 48, 0);
    const std::pair<EImageFileFormat, const char*> files[] = {
        {ImageFileFormat_Tiff, "f.tiff"},
        {ImageFileFormat_Bmp, "f.bmp"},
        {ImageFileFormat_Png, "f.png"},
        {ImageFileFormat_Jpeg, "f.jpg"},
    };
    for (const auto& [format, name] : files) {
        picture.Save(format, folder / name);
    }
    // The same PNG is also loaded from memory, which has to end at the same check as loading it
    // from the file.
    const Bytes png = ReadFile(folder / "f.png");
    CImageFormatConverter converter;

    const struct {
        const char* entry;
        std::function<void(CHollowBaseImage&)> fill;
        const char* source;
        unsigned line;
    } cases[] = {
        {"TIFF", [&](CHollowBaseImage& hollow) { hollow.Load(folder / "f.tiff"); }, "tifffile", 275},
        {"BMP", [&](CHollowBaseImage& hollow) { hollow.Load(folder / "f.bmp"); }, "gdiplusimagefile", 718},
        {"PNG", [&](CHollowBaseImage& hollow) { hollow.Load(folder / "f.png"); }, "gdiplusimagefile", 718},
        {"JPEG", [&](CHollowBaseImage& hollow) { hollow.Load(folder / "f.jpg"); }, "gdiplusimagefile", 718},
        {"memory", [&](CHollowBaseImage& hollow) { CImagePersistence::LoadFromMemory(png.data(), png.size(), hollow); },
         "gdiplusimagefile", 718},
        {"convert", [&](CHollowBaseImage& hollow) { converter.Convert(hollow, picture); }, "pixelformatconverter", 46},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        CHollowBaseImage hollow(Mono8);
        // The text of the message is compared as well, to tell a missing buffer from other invalid
        // arguments.
        EXPECT_THAT([&] { c.fill(hollow); },
                    Raises<InvalidArgumentException>(c.source, c.line, testing::HasSubstr("NULL pointer passed")));
    }
}

/// Gives memory, but keeps its Mono8 picture of 64 x 48 whatever its reset asks for.
class CStubbornImage final : public CHollowBaseImage {
public:
    // Type, size and the empty resets are inherited, so this image differs from a hollow one by
    // its memory alone.
    CStubbornImage() : CHollowBaseImage(Mono8) {}

    const void* GetBuffer() const override { return memory.data(); }
    void* GetBuffer() override { return memory.data(); }
    // Half of what the memory really holds. The other half serves to make an overrun visible.
    std::size_t GetImageSize() const override { return 64 * 48; }

    /// Its picture, and then as much again that nobody may write.
    Bytes memory = Bytes(2 * 64 * 48, 0xCD);
};

/// Keeps more columns or lines than its reset asks for, or another type, and says so.
class CWilfulImage final : public CHollowBaseImage {
public:
    // With no extras and no kept type the image does what its reset asks for, which gives the
    // tests a well-behaved counterpart of the same class. The undefined type given to the base is
    // not reported, as the getters below answer from m_image.
    CWilfulImage(std::uint32_t extraColumns, std::uint32_t extraLines, EPixelType keptType = PixelType_Undefined)
        : CHollowBaseImage(PixelType_Undefined),
          m_extraColumns(extraColumns),
          m_extraLines(extraLines),
          m_keptType(keptType) {}

    bool IsValid() const override { return m_image.IsValid(); }
    EPixelType GetPixelType() const override { return m_image.GetPixelType(); }
    std::uint32_t GetWidth() const override { return m_image.GetWidth(); }
    std::uint32_t GetHeight() const override { return m_image.GetHeight(); }
    EImageOrientation GetOrientation() const override { return m_image.GetOrientation(); }
    const void* GetBuffer() const override { return m_image.GetBuffer(); }
    void* GetBuffer() override { return m_image.GetBuffer(); }
    std::size_t GetImageSize() const override { return m_image.GetImageSize(); }
    bool GetStride(std::size_t& strideBytes) const override { return m_image.GetStride(strideBytes); }

    using CHollowBaseImage::Reset;
    // This is the overload without padding; the one with padding stays the empty one of the base
    // and would leave m_image as it is. The padding reported stays 0 too.
    void Reset(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
               EImageOrientation orientation) override {
        // A kept type wins over the requested one, and the extras are added to the requested size:
        // asked for 37 x 23 with one extra column, the image becomes 38 x 23.
        m_image.Reset(m_keptType != PixelType_Undefined ? m_keptType : pixelType, width + m_extraColumns,
                      height + m_extraLines, orientation);
    }

private:
    std::uint32_t m_extraColumns;
    std::uint32_t m_extraLines;
    EPixelType m_keptType;
    CKavrelImage m_image;
};

// The image reports its true, larger size after the reset, and the converter has to compare that
// with what it asked for.
TEST(CallerImage, ThatKeepsAnotherSizeIsNotConvertedInto) {
    CImageFormatConverter converter;
    converter.OutputPixelFormat = BGR8;
    const struct {
        const char* entry;
        std::uint32_t extraColumns;
        std::uint32_t extraLines;
        EImageOrientation orientation;
    } cases[] = {
        {"one more column", 1, 0, ImageOrientation_TopDown},
        {"one more line", 0, 1, ImageOrientation_BottomUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Odd sizes, and three bytes a pixel for RGB8.
        const Bytes pixels = RandomBytes(37 * 23 * 3);
        CKavrelImage source;
        source.CopyImage(pixels.data(), pixels.size(), RGB8, 37, 23, 0, c.orientation);
        CWilfulImage wilful(c.extraColumns, c.extraLines);
        EXPECT_THAT(
            [&] { converter.Convert(wilful, source); },
            Raises<InvalidArgumentException>("imageformatconverterimpl", 410, testing::HasSubstr("kept another size")));

        // The counterpart: the same class without extras is filled like an ordinary image, so the
        // refusal above is due to the size and not to the class.
        CWilfulImage willing(0, 0);
        converter.Convert(willing, source);
        CKavrelImage converted;
        converter.Convert(converted, source);
        EXPECT_EQ(BytesOf(willing), BytesOf(converted));
    }
}

TEST(CallerImage, ThatKeepsAnotherTypeGetsItsPixelsInThatType) {
    // Mono12 to Mono8 takes a table; the image kept Mono16, whose table is another.
    const Bytes pixels = RandomBytes(37 * 23 * 2);
    CKavrelImage source;
    source.CopyImage(pixels.data(), pixels.size(), Mono12, 37, 23, 0);
    CImageFormatConverter converter;
    converter.OutputPixelFormat = Mono8;
    // No extra size, but Mono16 whatever the reset asks for.
    CWilfulImage wilful(0, 0, Mono16);
    converter.Convert(wilful, source);

    // The expected bytes come from asking for Mono16 openly. They can only match if the converter
    // goes by the type that the image reports after its reset, and not by its own
    // OutputPixelFormat.
    converter.OutputPixelFormat = Mono16;
    CKavrelImage converted;
    converter.Convert(converted, source);
    EXPECT_EQ(wilful.GetPixelType(), Mono16);
    EXPECT_EQ(BytesOf(wilful), BytesOf(converted));
}

TEST(CallerImage, ThatKeepsASmallerFormatIsNotOverrun) {
    const CTempFolder folder;
    // 96 * 64 is 6144, exactly the two halves of the memory of CStubbornImage. Writing the whole
    // picture would therefore stay inside the allocation and be seen as changed bytes.
    const Bytes pixels = CountingBytes(96 * 64);
    CKavrelImage picture;
    picture.CopyImage(pixels.data(), pixels.size(), Mono8, 96, 64, 0);
    picture.Save(ImageFileFormat_Tiff, folder / "f.tiff");
    picture.Save(ImageFileFormat_Png, folder / "f.png");
    const struct {
        const char* name;
        const char* source;
        unsigned line;
    } cases[] = {{"f.tiff", "tifffile", 277}, {"f.png", "gdiplusimagefile", 720}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStubbornImage stubborn;
        EXPECT_THAT([&] { stubborn.Load(folder / c.name); }, Raises<InvalidArgumentException>(c.source, c.line));
        // The first half is compared too, so nothing may be written before the size is checked.
        EXPECT_EQ(stubborn.memory, Bytes(2 * 64 * 48, 0xCD));
    }
}

/// Gives the memory of its Mono8 picture of 64 x 48 to the first call only, and null to all others.
class CForgetfulImage final : public CHollowBaseImage {
public:
    // The content can be given, so that a test may compare the result with that of an ordinary
    // image of the same pixels.
    explicit CForgetfulImage(Bytes content = CountingBytes(64 * 48))
        : CHollowBaseImage(Mono8), pixels(std::move(content)) {}

    // Hands out the pointer and leaves null behind. Code that checks one call and then reads
    // through a second one is caught by this.
    const void* GetBuffer() const override { return std::exchange(m_memory, nullptr); }
    // Goes through the const overload, so both share the one chance. The pixels are const, so the
    // pointer is for reading only.
    void* GetBuffer() override { return const_cast<void*>(std::as_const(*this).GetBuffer()); }
    std::size_t GetImageSize() const override { return 64 * 48; }

    const Bytes pixels;

private:
    // Initialised from pixels, which therefore has to be declared first. It is mutable because the
    // const getter uses it up.
    mutable const void* m_memory = pixels.data();
};

/// Says, truly, that its picture of 64 x 48 lies in `size` bytes, fewer than its type and padding need.
class CShortImage final : public CHollowBaseImage {
public:
    // The bytes lie in a CGuardedBuffer of exactly that size, so that reading past the end does
    // not go unnoticed.
    CShortImage(EPixelType type, std::size_t paddingX, std::size_t size)
        : CHollowBaseImage(type), m_paddingX(paddingX), m_memory(RandomBytes(size)) {}

    // The padding is reported here alone: GetStride is inherited and still answers 64 or 128
    // without it.
    std::size_t GetPaddingX() const override { return m_paddingX; }
    const void* GetBuffer() const override { return m_memory.data(); }
    void* GetBuffer() override { return m_memory.data(); }
    std::size_t GetImageSize() const override { return m_memory.size(); }

private:
    std::size_t m_paddingX;
    CGuardedBuffer m_memory;
};

/// Images that say less of their memory than their format needs.
std::vector<std::unique_ptr<CShortImage>> MakeShortImages() {
    std::vector<std::unique_ptr<CShortImage>> images;
    // A quarter of the 3072 bytes that 64 x 48 pixels of Mono8 need, and next a single byte too
    // few.
    images.push_back(std::make_unique<CShortImage>(Mono8, 0, 64 * 48 / 4));
    images.push_back(std::make_unique<CShortImage>(Mono8, 0, 64 * 48 - 1));
    // The bytes would do for lines without padding. One byte of it already moves the last line on
    // by 47 bytes, beyond the end.
    for (const std::size_t paddingX : {1, 4096}) {
        images.push_back(std::make_unique<CShortImage>(Mono8, paddingX, 64 * 48));
    }
    // Enough for the number of pixels, but Mono16 needs twice as many bytes.
    images.push_back(std::make_unique<CShortImage>(Mono16, 0, 64 * 48));
    return images;
}

TEST(CallerImage, HasPixelsToReadOnlyInTheMemoryThatItGivesOnce) {
    const CHollowBaseImage hollow(Mono8);
    EXPECT_THAT([&] { hollow.GetPixelData(0, 0); }, Raises<RuntimeException>("kavrelimagebase", 415));
    // RGB8 needs 3 * 64 * 48 = 9216 bytes and this image has 6144, so its last pixel lies outside.
    const CShortImage small(RGB8, 0, 2 * 64 * 48);
    EXPECT_THAT([&] { small.GetPixelData(63, 47); }, Raises<InvalidArgumentException>("kavrelimagebase", 420));
    const CForgetfulImage forgetful;
    // The last pixel is at 47 * 64 + 63 = 3071. The read succeeds only if the buffer is asked for
    // once and that pointer is both checked and used.
    EXPECT_EQ(forgetful.GetPixelData(63, 47).Data[0], forgetful.pixels[47 * 64 + 63]);
}

TEST(CallerImage, IsCopiedFromTheMemoryThatItGivesOnce) {
    // One image for each copy, since the first use takes the memory away.
    const CForgetfulImage whole, padded, converted;
    CKavrelImage copy, paddedCopy;
    copy.CopyImage(whole);
    // The padding of 0 selects the other overload but leaves the bytes as they were, so they can
    // be compared directly.
    paddedCopy.CopyImage(padded, 0);
    CKavrelBitmapImage bitmap;
    bitmap.CopyImage(converted);
    EXPECT_EQ(BytesOf(copy), whole.pixels);
    EXPECT_EQ(BytesOf(paddedCopy), padded.pixels);
    // Compares one pixel and not the bytes, as the bitmap may order its lines differently.
    EXPECT_EQ(bitmap.GetPixelData(63, 47).Data[0], converted.pixels[47 * 64 + 63]);
}

// Here the buffer is there but too small for the reported type, size and padding. The entries have
// to work out what is needed and compare it with GetImageSize before they read.
TEST(CallerImage, ThatHoldsLessThanItsFormatIsNotCopiedOrConverted) {
    const Bytes pixels = CountingBytes(12);
    CKavrelImage image;
    image.CopyImage(pixels.data(), pixels.size(), Mono8, 4, 3, 0);
    CKavrelBitmapImage bitmap = CKavrelBitmapImage::Create(BGR8, 2, 2);
    const Win::HBITMAP handle = bitmap;

    const struct {
        const char* entry;
        std::function<void(const IImage&)> copy;
        const char* source;
        unsigned line;
    } cases[] = {
        {"copy", [&](const IImage& small) { image.CopyImage(small); }, "kavrelimageimpl", 169},
        {"copy with padding", [&](const IImage& small) { image.CopyImage(small, 2); }, "kavrelimageimpl", 169},
        {"bitmap", [&](const IImage& small) { bitmap.CopyImage(small); }, "kavrelbitmapimageimpl", 144},
        {"conversion", [&](const IImage& small) { CImageFormatConverter().Convert(image, small); },
         "pixelformatconverter", 59},
    };
    std::vector<std::unique_ptr<CShortImage>> images = MakeShortImages();
    // More than its luma lines, which would be copied as an image without chroma, and less than all.
    images.push_back(std::make_unique<CShortImage>(YCbCr422_8_YY_CbCr_Semiplanar, 0, 64 * 48 + 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        for (const auto& small : images) {
            SCOPED_TRACE(testing::Message() << small->GetPixelType() << " padded by " << small->GetPaddingX());
            EXPECT_THAT([&] { c.copy(*small); }, Raises<InvalidArgumentException>(c.source, c.line));
        }
    }
    // All rounds used the same two destinations, so these checks cover every combination of entry
    // and short image.
    EXPECT_EQ(BytesOf(image), pixels);
    EXPECT_EQ(image.GetWidth(), 4U);
    EXPECT_EQ(static_cast<Win::HBITMAP>(bitmap), handle);
    EXPECT_EQ(bitmap.GetPixelType(), BGR8);
}

// Apart from the others, as it needs libav.
TEST(VideoWriter, RefusesACallerImageWithoutMemory) {
    const CLogCapture log;
    const CTempFolder folder;
    CVideoWriter mp4;
    // The writer is set to the size and type that the hollow image reports, which leaves the
    // missing memory as the reason to refuse.
    mp4.SetParameter(64, 48, Mono8, 25, 90);
    mp4.Open(folder / "hollow.mp4");
    EXPECT_THAT([&] { mp4.Add(CHollowImage(Mono8)); }, Raises<InvalidArgumentException>("videowriterimpl", 229));
    EXPECT_EQ(mp4.FrameCount.GetValue(), 0);
}

// The calibration functions report failure by returning false, so nothing is expected to be thrown
// here.
TEST(CallerImage, WithoutMemoryCannotBeCalibrated) {
    const CLogCapture log;
    const CHollowImage hollow(Mono8);
    std::vector<double> coefficients, x, y;
    double error = 0;
    unsigned int size = 0;
    unsigned char block[16 + (64 + 48) * 8];
    EXPECT_FALSE(flatfield::CalculateFlatfieldCoefficients(hollow, coefficients, error));
    EXPECT_FALSE(flatfield::CalculateFlatfieldVectors(hollow, x, y, error));
    // Called without a block, this takes the way that the table below lists as the block size;
    // even there the image has to be refused.
    EXPECT_FALSE(flatfield::CalculateFlatfieldTransferBlock(hollow, nullptr, size, true, error));
    // The size is set again, as the call before was given the same variable and may have changed
    // it.
    size = sizeof block;
    EXPECT_FALSE(flatfield::CalculateFlatfieldTransferBlock(hollow, block, size, false, error));
    CHollowImage writable(Mono8);
    EXPECT_FALSE(internal::ComputeVignettingCorrectionParameter(writable, block, size, error));
    EXPECT_TRUE(coefficients.empty());
}

using Outcome = std::vector<double>;

/// Each calibration entry, giving its answer, and then all that it wrote.
const std::pair<const char*, std::function<Outcome(IImage&)>> kCalibrations[] = {
    {"coefficients",
     [](IImage& image) {
         Outcome coefficients;
         // A start value of -1 makes it visible whether the function wrote the error.
         double error = -1;
         const bool done = flatfield::CalculateFlatfieldCoefficients(image, coefficients, error);
         // The answer and the error go in front, so that element 0 tells success in each Outcome.
         coefficients.insert(coefficients.begin(), {done ? 1.0 : 0.0, error});
         return coefficients;
     }},
    {"vectors",
     [](IImage& image) {
         Outcome x, y;
         double error = -1;
         const bool done = flatfield::CalculateFlatfieldVectors(image, x, y, error);
         x.insert(x.begin(), {done ? 1.0 : 0.0, error});
         x.insert(x.end(), y.begin(), y.end());
         return x;
     }},
    {"block size",
     [](IImage& image) {
         // An arbitrary start value: on a refusal it shows whether the size was touched.
         unsigned int size = 7;
         double error = -1;
         const bool done = flatfield::CalculateFlatfieldTransferBlock(image, nullptr, size, true, error);
         return Outcome{done ? 1.0 : 0.0, double(size), error};
     }},
    {"block",
     [](IImage& image) {
         // Filled with a pattern, so that the bytes that were not written can be compared as well.
         Bytes block((64 + 48) * 8, 0xCD);
         auto size = static_cast<unsigned int>(block.size());
         double error = -1;
         const bool done = flatfield::CalculateFlatfieldTransferBlock(image, block.data(), size, false, error);
         Outcome outcome{done ? 1.0 : 0.0, error};
         outcome.insert(outcome.end(), block.begin(), block.end());
         return outcome;
     }},
    {"vignetting",
     [](IImage& image) {
         Bytes block(16 + (64 + 48) * 8, 0xCD);
         auto size = static_cast<unsigned int>(block.size());
         double error = -1;
         const bool done = internal::ComputeVignettingCorrectionParameter(image, block.data(), size, error);
         // The whole block is appended, written or not, so two outcomes are equal only if the same
         // bytes were left alone.
         Outcome outcome{done ? 1.0 : 0.0, error};
         outcome.insert(outcome.end(), block.begin(), block.end());
         return outcome;
     }},
};

TEST(CallerImage, IsCalibratedFromTheMemoryThatItGivesOnce) {
    const CLogCapture log;
    Bytes dome(64 * 48);
    for (std::size_t i = 0; i < dome.size(); ++i) {
        const double x = double(i % 64) - 30, y = double(i / 64) - 20;
        dome[i] = static_cast<std::uint8_t>(220 - (x * x + y * y) / 16);
    }
    CKavrelImage copy;
    copy.CopyImage(dome.data(), dome.size(), Mono8, 64, 48, 0);
    for (const auto& [entry, calibrate] : kCalibrations) {
        SCOPED_TRACE(entry);
        // A new image for each entry, because its memory is given out once.
        CForgetfulImage forgetful(dome);
        const Outcome expected = calibrate(copy);
        // Without this, two refusals would count as equal and the comparison would prove nothing.
        ASSERT_EQ(expected[0], 1);
        // The doubles are compared exactly: both runs have to do the same arithmetic on the same
        // pixels.
        EXPECT_EQ(calibrate(forgetful), expected);
    }
}

TEST(CallerImage, ThatHoldsLessThanItsFormatIsNotCalibrated) {
    const CLogCapture log;
    for (const auto& [entry, calibrate] : kCalibrations) {
        SCOPED_TRACE(entry);
        CHollowImage hollow(Mono8);
        // The outcome for an image without memory serves as the reference, including the start
        // values that were left in place. A short image must be turned down in the same way, with
        // nothing more written than for a hollow one.
        const Outcome refused = calibrate(hollow);
        ASSERT_EQ(refused[0], 0);
        // Made anew for each entry, so no entry sees an image that another one has used.
        for (const auto& image : MakeShortImages()) {
            SCOPED_TRACE(testing::Message() << image->GetPixelType() << " padded by " << image->GetPaddingX());
            EXPECT_EQ(calibrate(*image), refused);
        }
    }
}

}  // namespace
}  // namespace Kavrel::Test
