// The interfaces through which the library reads and fills images. Applications may implement them.
#pragma once

#include <kavrel/gcbase/api.h>
#include <kavrel/pixeltype.h>

#include <cstddef>
#include <cstdint>

namespace Kavrel {

enum EImageOrientation : std::int32_t {
    ImageOrientation_TopDown = 0,   ///< The top line of the picture is the first in memory.
    ImageOrientation_BottomUp = 1,  ///< The top line of the picture is the last in memory.
};

/// A view of an image. An invalid image answers PixelType_Undefined, top-down, zero, null and false.
struct KAVREL_API IImage {
    virtual ~IImage() = default;

    /// Whether the image holds pixel memory and has a defined pixel type.
    virtual bool IsValid() const = 0;
    virtual EPixelType GetPixelType() const = 0;
    virtual std::uint32_t GetWidth() const = 0;
    virtual std::uint32_t GetHeight() const = 0;
    /// The bytes that follow the pixels of every line.
    virtual std::size_t GetPaddingX() const = 0;
    virtual EImageOrientation GetOrientation() const = 0;
    /// The first line in memory. The image keeps ownership.
    virtual const void* GetBuffer() const = 0;
    virtual void* GetBuffer() = 0;
    /// The bytes of all lines of all planes, padding included.
    virtual std::size_t GetImageSize() const = 0;
    /// Whether no other object shares the pixel memory, so that nobody else sees what is written into it.
    virtual bool IsUnique() const = 0;
    /// The bytes from one line to the next. False if the pixels of a line end inside a byte.
    virtual bool GetStride(std::size_t& strideBytes) const = 0;
};

/// An image that can be filled again and again.
///
/// An image may choose its own padding and line order, so whoever fills it reads its properties back after a Reset. The
/// size must be the one asked for, which the library's converter and loaders refuse to miss; the loaders also refuse
/// another type, while the converter writes the type that the image kept.
struct KAVREL_API IReusableImage : IImage {
    virtual bool IsSupportedPixelType(EPixelType pixelType) const = 0;
    /// Whether the Reset with a padding may be called.
    virtual bool IsAdditionalPaddingSupported() const = 0;

    /// Gives the image a new format. Its pixel values are undefined afterwards.
    virtual void Reset(EPixelType pixelType, std::uint32_t width, std::uint32_t height, std::size_t paddingX,
                       EImageOrientation orientation = ImageOrientation_TopDown) = 0;
    virtual void Reset(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                       EImageOrientation orientation = ImageOrientation_TopDown) = 0;
    /// Lets go of the pixel memory. The image is invalid afterwards.
    virtual void Release() = 0;
};

}  // namespace Kavrel
