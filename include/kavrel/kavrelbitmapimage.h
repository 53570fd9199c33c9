#pragma once

#include <kavrel/kavrelimagebase.h>
#include <kavrel/win/gdi.h>

#include <memory>

namespace Kavrel {

/// An image whose pixels lie in a GDI bitmap: Mono8 with a grey palette, BGR8 or BGRa8, with lines padded to four
/// bytes.
///
/// Ownership: copies share the bitmap, and the last one deletes it. That fails while it is selected into a device
/// context, and the bitmap is then left to the caller. Release and the destructor log this. Other operations complete
/// their change of format or bitmap and then throw RuntimeException.
///
/// Threads: as for CKavrelImage.
class KAVREL_API CKavrelBitmapImage : public CKavrelImageBase {
public:
    /// An invalid image.
    CKavrelBitmapImage();
    CKavrelBitmapImage(const CKavrelBitmapImage& source);
    ~CKavrelBitmapImage() override;

    static CKavrelBitmapImage Create(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                                     EImageOrientation orientation = ImageOrientation_TopDown);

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
    /// Keeps the bitmap if it is not shared and has this very format. Throws InvalidArgumentException for another pixel
    /// type than the three, and RuntimeException for a size that no bitmap can have, such as 0.
    void Reset(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
               EImageOrientation orientation = ImageOrientation_TopDown) override;
    void Release() override;

    virtual CKavrelBitmapImage& operator=(const CKavrelBitmapImage& source);

    /// Converts into a bottom-up bitmap: of the same type if it can hold that, else Mono8 or BGR8.
    virtual void CopyImage(const void* buffer, std::size_t bufferSize, EPixelType pixelType, std::uint32_t width,
                           std::uint32_t height, std::size_t paddingX,
                           EImageOrientation orientation = ImageOrientation_TopDown);
    /// The same. An invalid source releases this image.
    virtual void CopyImage(const IImage& source);

    /// The bitmap, which stays the image's. Null if there is none.
    virtual operator Win::HBITMAP() const;
    /// Hands the bitmap to the caller, who frees it with Win::DeleteObject. Throws RuntimeException if it is shared.
    virtual Win::HBITMAP Detach();

private:
    /// Always throws AccessException.
    void Reset(EPixelType pixelType, std::uint32_t width, std::uint32_t height, std::size_t paddingX,
               EImageOrientation orientation) override;

    class CKavrelBitmapImageImpl;
    std::unique_ptr<CKavrelBitmapImageImpl> m_impl;
};

}  // namespace Kavrel
