#pragma once

#include <kavrel/base/grabresult.h>
#include <kavrel/kavrelimagebase.h>

#include <memory>

namespace Kavrel {

class CKavrelImageImpl;

/// The general image: any pixel type, size, padding and orientation.
///
/// Ownership: the pixel memory is the image's own, a caller's buffer, or a grab result's. Copies, planes and areas of
/// interest share it; only CopyImage copies pixels. Reset never writes over memory that is shared.
///
/// Threads: any number may read an object that none changes. Images that share memory may be copied, reset and
/// destroyed on different threads.
///
/// Errors: InvalidArgumentException for bad arguments and sizes that overflow, BadAllocException if memory runs out.
/// The image is then as it was.
class KAVREL_API CKavrelImage : public CKavrelImageBase {
public:
    /// An invalid image.
    CKavrelImage();
    CKavrelImage(const CKavrelImage& source);
    ~CKavrelImage() override;

    /// An image with new, uninitialised memory.
    static CKavrelImage Create(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                               std::size_t paddingX = 0, EImageOrientation orientation = ImageOrientation_TopDown);

    bool IsValid() const override;
    EPixelType GetPixelType() const override;
    std::uint32_t GetWidth() const override;
    std::uint32_t GetHeight() const override;
    std::size_t GetPaddingX() const override;
    EImageOrientation GetOrientation() const override;
    const void* GetBuffer() const override;
    void* GetBuffer() override;
    std::size_t GetImageSize() const override;
    bool IsUnique() const override;
    bool GetStride(std::size_t& strideBytes) const override;

    bool IsSupportedPixelType(EPixelType pixelType) const override;
    bool IsAdditionalPaddingSupported() const override;
    /// Keeps the memory if it is large enough, not shared and not a grab result's; otherwise allocates. A caller's
    /// buffer is never replaced: if it cannot be kept, Reset throws.
    void Reset(EPixelType pixelType, std::uint32_t width, std::uint32_t height, std::size_t paddingX,
               EImageOrientation orientation = ImageOrientation_TopDown) override;
    void Reset(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
               EImageOrientation orientation = ImageOrientation_TopDown) override;
    void Release() override;

    virtual CKavrelImage& operator=(const CKavrelImage& source);

    /// Resets this image and copies the pixels. The buffer may lie in this image's own memory.
    virtual void CopyImage(const void* buffer, std::size_t bufferSize, EPixelType pixelType, std::uint32_t width,
                           std::uint32_t height, std::size_t paddingX,
                           EImageOrientation orientation = ImageOrientation_TopDown);
    /// Copies with another padding, which is zeroed. The pixels of a line must end on a byte. Of a YUV 4:2:2 area of
    /// odd width, the padding keeps the parent's next column if it has room, as that column holds the V of the last
    /// one.
    virtual void CopyImage(const IImage& source, std::size_t newPaddingX);
    /// An invalid source releases this image. A plane or area of a semi-planar image has no chroma, and comes out grey.
    virtual void CopyImage(const IImage& source);

    /// Shares the grab result's memory. An empty handle or a failed grab releases this image. A result whose buffer
    /// lies in memory that this image holds, and could free, is refused with InvalidArgumentException.
    virtual void AttachGrabResultBuffer(const CGrabResultPtr& grabResult);
    /// Uses the caller's memory, which must outlive every image that comes to share it. Memory that this image holds is
    /// not the caller's, and is refused with InvalidArgumentException.
    virtual void AttachUserBuffer(void* buffer, std::size_t bufferSize, EPixelType pixelType, std::uint32_t width,
                                  std::uint32_t height, std::size_t paddingX,
                                  EImageOrientation orientation = ImageOrientation_TopDown);
    virtual bool IsUserBufferAttached() const;
    virtual bool IsGrabResultBufferAttached() const;
    /// The size of the whole memory block, of which the image may use only a part.
    virtual std::size_t GetAllocatedBufferSize() const;

    /// Reads the same bytes as another type with as many bits and samples a pixel, such as Mono8 as BayerRG8.
    virtual void ChangePixelType(EPixelType newPixelType);
    /// One plane of a planar image, as a monochrome image on the same memory.
    virtual CKavrelImage GetPlane(std::size_t planeIndex) const;
    /// A rectangle of the picture, on the same memory. It must start on a byte, and on a Bayer cell or YUV pixel group.
    /// Throws RuntimeException if the image is invalid or planar, or if lines end inside a byte.
    ///
    /// The padding of the area's last line can lie beyond the memory, although GetImageSize counts it.
    virtual CKavrelImage GetAoi(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) const;

private:
    friend class CKavrelImageImpl;
    std::unique_ptr<CKavrelImageImpl> m_impl;
};

}  // namespace Kavrel
