#include <kavrel/kavrelimagebase.h>

#include "core/errors.h"
#include "core/pixeldata.h"

namespace Kavrel {

SPixelData CKavrelImageBase::GetPixelData(std::uint32_t x, std::uint32_t y) const {
    if (!IsValid()) {
        Throw(CoreError::kPixelOfInvalidImage);
    }
    return ReadPixelData(x, y, GetBuffer(), SImageFormat::Of(*this));
}

}  // namespace Kavrel
