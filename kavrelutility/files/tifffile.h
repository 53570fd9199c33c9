// TIFF. File names are UTF-8.
#pragma once

#include "core/imageview.h"
#include "files/picturelines.h"

namespace Kavrel {

/// The caller rules out width 0.
bool CanSaveTiffWithoutConversion(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                                  std::size_t paddingX);

/// Throws if the file of such a picture would pass the 4 GiB of the format.
void CheckTiffFileSize(const SImageFormat& format);

/// Writes an uncompressed, big-endian file with a strip for each line.
void SaveTiff(const char* name, const SImageView& source);

/// Tells why, with the image untouched, if the file cannot be opened as a TIFF. Throws if it can, but its picture
/// cannot be read.
ELoadResult LoadTiff(const char* name, IReusableImage& image);

}  // namespace Kavrel
