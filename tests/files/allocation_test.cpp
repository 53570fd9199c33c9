/*
 * Saves and loads images while allocations fail, and checks that each failure surfaces as an
 * exception and that a failed save leaves an existing file as it was. FailEachAllocation runs the
 * callbacks, so whatever they catch has to be thrown on to it.
 */
#include "support/allocation.h"

#include <sys/stat.h>

#include "files/imagefiles.h"

namespace Kavrel::Test {
namespace {

TEST_F(ImageFiles, AFailedAllocationEndsInAnException) {
    const CKavrelImage image = RandomImage(Mono8, 200, 200);
    const GenICam::gcstring path = m_folder / "file";
    FailEachAllocation([&] { image.Save(ImageFileFormat_Raw, path); });
    for (const auto format : {ImageFileFormat_Bmp, ImageFileFormat_Tiff, ImageFileFormat_Jpeg, ImageFileFormat_Png}) {
        FailEachAllocation([&] { image.Save(format, path); });
        // Reads the file that the save before it left at this path, so the two calls cannot be
        // swapped.
        FailEachAllocation([&] { CKavrelImage().Load(path); });
    }
}

TEST_F(ImageFiles, AFailedAllocationKeepsTheEarlierFile) {
    const std::string path = m_folder / "file";
    const Bytes earlier = {1, 2, 3};
    for (const EPixelType type : {Mono8, Mono16, RGB16}) {
        const CKavrelImage image = RandomImage(type, 200, 200);
        for (const auto format : {ImageFileFormat_Bmp, ImageFileFormat_Tiff, ImageFileFormat_Jpeg, ImageFileFormat_Png,
                                  ImageFileFormat_Raw}) {
            // A save that goes through replaces the three bytes, so they are written anew for each
            // format.
            WriteFile(path, earlier);
            std::size_t emptied = 0;
            FailEachAllocation([&] {
                try {
                    image.Save(format, path.c_str());
                } catch (const std::exception&) {
                    // Asks the system, which allocates nothing.
                    struct stat status {};
                    // Only counts here, because a failing EXPECT would itself allocate. The check
                    // follows once allocation works again.
                    emptied += stat(path.c_str(), &status) != 0 || status.st_size != 3 ? 1 : 0;
                    throw;
                }
            });
            EXPECT_EQ(emptied, 0) << format << ' ' << std::hex << type;
        }
    }
}

}  // namespace
}  // namespace Kavrel::Test
