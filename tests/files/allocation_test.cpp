#include "support/allocation.h"
#include "files/imagefiles.h"

namespace Kavrel::Test {
namespace {

TEST_F(ImageFiles, AFailedAllocationEndsInAnException) {
    const CKavrelImage image = RandomImage(Mono8, 200, 200);
    const GenICam::gcstring path = m_folder / "file";
    FailEachAllocation([&] { image.Save(ImageFileFormat_Raw, path); });
    for (const auto format : {ImageFileFormat_Bmp, ImageFileFormat_Tiff, ImageFileFormat_Jpeg, ImageFileFormat_Png}) {
        FailEachAllocation([&] { image.Save(format, path); });
        FailEachAllocation([&] { CKavrelImage().Load(path); });
    }
}

}  // namespace
}  // namespace Kavrel::Test
