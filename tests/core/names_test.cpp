/*
 * Passes a file name with a NUL in its middle to the image, AVI, MP4 and feature functions and
 * expects an InvalidArgumentException that mentions the NUL. The table holds one call per row,
 * with the source and line that its exception reports. A row that loads first fills the file of
 * the shorter name, and the loop compares that file before and after the call. At the end the
 * loaded image must still be invalid and both writers closed.
 */
#include <kavrel/aviwriter.h>
#include <kavrel/featurepersistence.h>
#include <kavrel/imagepersistence.h>
#include <kavrel/kavrelimage.h>
#include <kavrel/videowriter.h>

#include <filesystem>
#include <functional>

#include "support/errors.h"
#include "support/files.h"
#include "support/nodemaps.h"

namespace Kavrel::Test {
namespace {

TEST(FileNames, WithANulInsideAreRefusedWhereverTheyEnter) {
    const CTempFolder folder;
    const std::string cut = folder / "a";
    // The length of 6 counts the NUL and the five characters after it. Without it the literal
    // would end at its first character and name would equal cut.
    const GenICam::gcstring name(cut + std::string("\0b.tif", 6));
    const CKavrelImage image = CKavrelImage::Create(Mono8, 64, 48);
    const CTestMap map(Node("String", "Label", Tag("Streamable", "Yes") + Tag("Value", "text")));
    CKavrelImage loaded;
    CAviWriter avi;
    CVideoWriter mp4;
    mp4.SetParameter(64, 48, Mono8, 25, 90);

    const struct {
        const char* entry;
        std::function<void()> call;
        const char* source;
        unsigned line;
        /// Fills the file of the shorter name, which must then stay as it is.
        std::function<void()> prepare = nullptr;
    } cases[] = {
        {"image", [&] { image.Save(ImageFileFormat_Png, name); }, "imagepersistance", 270},
        {"buffer",
         [&] {
             // 3072 is 64 * 48 pixels at one byte each.
             CImagePersistence::Save(ImageFileFormat_Raw, name, image.GetBuffer(), 3072, Mono8, 64, 48, 0,
                                     ImageOrientation_TopDown);
         },
         "imagepersistance", 270},
        {"image load", [&] { loaded.Load(name); }, "imagepersistance", 270,
         [&] { image.Save(ImageFileFormat_Tiff, cut); }},
        {"AVI", [&] { avi.Open(name, 25, Mono8, 64, 48); }, "aviwriterimpl", 98},
        {"MP4", [&] { mp4.Open(name); }, "videowriterimpl", 136},
        {"features", [&] { CFeaturePersistence::Save(name, map); }, "featurepersistence", 482},
        {"feature load", [&] { CFeaturePersistence::Load(name, map); }, "featurepersistence", 456,
         [&] { CFeaturePersistence::Save(cut, map); }},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(cut);
        if (c.prepare) {
            c.prepare();
        }
        const Bytes before = c.prepare ? ReadFile(cut) : Bytes();
        EXPECT_THAT(c.call, Raises<InvalidArgumentException>(c.source, c.line, testing::HasSubstr("NUL"))) << c.entry;
        // A row without prepare must leave nothing at cut, which is where a name read only up to
        // its NUL would have been written.
        EXPECT_EQ(std::filesystem::exists(cut), c.prepare != nullptr) << c.entry;
        EXPECT_EQ(c.prepare ? ReadFile(cut) : Bytes(), before) << c.entry;
    }
    EXPECT_FALSE(loaded.IsValid());
    EXPECT_FALSE(avi.IsOpen() || mp4.IsOpen());

    // Nor can one come in as an overlong sequence: these bytes name a file like any others.
    image.Save(ImageFileFormat_Tiff, folder / "c\xC0\x80");
    // C0 80 is the two-byte overlong form of NUL. A decoder that took it for one would have
    // written the file c instead.
    EXPECT_TRUE(std::filesystem::exists(folder / "c\xC0\x80"));
    EXPECT_FALSE(std::filesystem::exists(folder / "c"));
}

}  // namespace
}  // namespace Kavrel::Test
