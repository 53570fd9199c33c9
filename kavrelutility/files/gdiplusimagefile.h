// BMP, JPEG and PNG.
#pragma once

#include <kavrel/win/gdiplus.h>

#include "core/imageview.h"
#include "files/picturelines.h"

namespace Kavrel {

/// The caller rules out width 0.
bool CanSaveWithGdiPlusWithoutConversion(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                                         std::size_t paddingX);

/// Throws if the kind cannot hold a picture of this size: a JPEG has at most 65500 pixels a side, and a BMP file ends
/// at 4 GiB.
void CheckGdiPlusFileSize(Win::EContainerFormat kind, const SImageFormat& format);

/// A quality is for JPEG only, and may be null.
void SaveWithGdiPlus(Win::EContainerFormat kind, const char16_t* name, const SImageView& source, const int* quality);

/// Loads the named file or, without a name, the block. Tells why, with the image untouched, if nothing can be decoded.
/// Throws if the picture has a depth that no pixel type stands for, or a coding that is not decoded.
ELoadResult LoadWithGdiPlus(const char16_t* name, const void* block, std::size_t blockSize, IReusableImage& image);

}  // namespace Kavrel
