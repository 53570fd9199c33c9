#pragma once

#include <kavrel/image.h>
#include <kavrel/imagepersistence.h>
#include <kavrel/pixeldata.h>

namespace Kavrel {

/// What all images of the library can do. It holds no data, and works through the image's own getters.
class KAVREL_API CKavrelImageBase : public IReusableImage {
public:
    /// These three are those of CImagePersistence, for this image.
    virtual void Save(EImageFileFormat format, const GenICam::gcstring& fileName,
                      CImagePersistenceOptions* options = nullptr) const;
    virtual void Load(const GenICam::gcstring& fileName);
    virtual bool CanSaveWithoutConversion(EImageFileFormat format) const;

    /// The pixel in column x of line y, counted from the top left of the picture whatever its orientation.
    ///
    /// Meant for single pixels; use the buffer for loops. Throws RuntimeException if the image is invalid, and
    /// InvalidArgumentException if the position is outside it.
    virtual SPixelData GetPixelData(std::uint32_t x, std::uint32_t y) const;
};

}  // namespace Kavrel
