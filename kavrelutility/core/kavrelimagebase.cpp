#include <kavrel/kavrelimagebase.h>

#include "core/errors.h"
#include "core/pixeldata.h"

namespace Kavrel {

void CKavrelImageBase::Save(EImageFileFormat format, const GenICam::gcstring& fileName,
                            CImagePersistenceOptions* options) const {
    CImagePersistence::Save(format, fileName, *this, options);
}

void CKavrelImageBase::Load(const GenICam::gcstring& fileName) {
    CImagePersistence::Load(fileName, *this);
}

bool CKavrelImageBase::CanSaveWithoutConversion(EImageFileFormat format) const {
    return CImagePersistence::CanSaveWithoutConversion(format, *this);
}

SPixelData CKavrelImageBase::GetPixelData(std::uint32_t x, std::uint32_t y) const {
    if (!IsValid()) {
        Throw(CoreError::kPixelOfInvalidImage);
    }
    // A caller's own image may say that it is valid and still give no memory, or give it to one call only.
    const SImageView image = SImageView::Of(*this);
    if (image.buffer == nullptr) {
        Throw(CoreError::kPixelOfInvalidImage);
    }
    return ReadPixelData(x, y, image);
}

}  // namespace Kavrel
