// Raw files: the bytes of an image, without a header.
#pragma once

#include "core/imageview.h"

namespace Kavrel {

/// Whether the type is unpacked before it is saved. If so, the converter is told that it has `input`, and makes
/// `target` of it. If not, they are the type itself and PixelType_Undefined.
bool GetRawSaveConversion(EPixelType pixelType, EPixelType& input, EPixelType& target);

/// The name is UTF-8. Bytes beyond the first `readableSize` of the source are written as zeros.
void SaveRaw(const char* name, const SImageView& source, std::size_t readableSize);

}  // namespace Kavrel
