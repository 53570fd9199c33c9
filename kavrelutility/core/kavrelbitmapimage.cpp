/*
 * Presents a Windows bitmap as an image whose copies share one GDI handle. The getters answer from
 * the shared state, while resets, conversions and the release of the handle go through the
 * implementation object. Incoming pixels are first checked against their declared size and then
 * converted, since a bitmap holds few pixel types. The handle stays the image's property until it
 * is detached.
 */
#include <kavrel/kavrelbitmapimage.h>

#include <kavrel/base/pixelarithmetic.h>

#include "core/errors.h"
#include "core/kavrelbitmapimageimpl.h"
#include "core/soleowner.h"

namespace Kavrel {

CKavrelBitmapImage::CKavrelBitmapImage() : m_impl(std::make_unique<CKavrelBitmapImageImpl>(*this)) {}

// The delegated constructor makes an implementation bound to this object, and then just the state
// is shared. The converter is not taken over, because it belongs to an implementation that writes
// into its own owner.
CKavrelBitmapImage::CKavrelBitmapImage(const CKavrelBitmapImage& source) : CKavrelBitmapImage() {
    m_impl->state = source.m_impl->state;
}

CKavrelBitmapImage::~CKavrelBitmapImage() {
    // An explicit release, rather than plain destruction of the state, gets a failed deletion into
    // the log. It cannot throw, which a destructor relies on.
    m_impl->Release();
}

CKavrelBitmapImage& CKavrelBitmapImage::operator=(const CKavrelBitmapImage& source) {
    if (&source != this) {
        // If deleting the former bitmap fails, this throws, but the image already holds the
        // source's state by then.
        m_impl->Assign(source.m_impl->state);
    }
    return *this;
}

CKavrelBitmapImage CKavrelBitmapImage::Create(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                                              EImageOrientation orientation) {
    CKavrelBitmapImage image;
    image.Reset(pixelType, width, height, orientation);
    return image;
}

bool CKavrelBitmapImage::IsValid() const {
    return m_impl->state.bitmap != nullptr;
}

EPixelType CKavrelBitmapImage::GetPixelType() const {
    return m_impl->state.format.pixelType;
}

std::uint32_t CKavrelBitmapImage::GetWidth() const {
    return m_impl->state.format.width;
}

std::uint32_t CKavrelBitmapImage::GetHeight() const {
    return m_impl->state.format.height;
}

std::size_t CKavrelBitmapImage::GetPaddingX() const {
    return m_impl->state.format.paddingX;
}

EImageOrientation CKavrelBitmapImage::GetOrientation() const {
    return m_impl->state.format.orientation;
}

const void* CKavrelBitmapImage::GetBuffer() const {
    return m_impl->state.pixels;
}

void* CKavrelBitmapImage::GetBuffer() {
    return m_impl->state.pixels;
}

std::size_t CKavrelBitmapImage::GetImageSize() const {
    return m_impl->state.imageSize;
}

bool CKavrelBitmapImage::IsUnique() const {
    return IsSoleOwner(m_impl->state.bitmap);
}

bool CKavrelBitmapImage::GetStride(std::size_t& strideBytes) const {
    const SImageFormat& format = m_impl->state.format;
    // For an invalid image the computation is skipped, so `strideBytes` keeps the caller's value.
    return IsValid() && ComputeStride(strideBytes, format.pixelType, format.width, format.paddingX);
}

bool CKavrelBitmapImage::IsSupportedPixelType(EPixelType pixelType) const {
    return CKavrelBitmapImageImpl::CanHold(pixelType);
}

bool CKavrelBitmapImage::IsAdditionalPaddingSupported() const {
    return false;
}

void CKavrelBitmapImage::Reset(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                               EImageOrientation orientation) {
    m_impl->Reset(pixelType, width, height, orientation);
}

// Throws for any arguments, a padding of zero included: the padding of a bitmap follows from its
// width and pixel type and is not the caller's to choose.
void CKavrelBitmapImage::Reset(EPixelType, std::uint32_t, std::uint32_t, std::size_t, EImageOrientation) {
    Throw(CoreError::kBitmapWithPadding);
}

void CKavrelBitmapImage::Release() {
    m_impl->Release();
}

void CKavrelBitmapImage::CopyImage(const void* buffer, std::size_t bufferSize, EPixelType pixelType,
                                   std::uint32_t width, std::uint32_t height, std::size_t paddingX,
                                   EImageOrientation orientation) {
    const SImageView source{buffer, bufferSize, {pixelType, width, height, paddingX, orientation}};
    source.Check(CoreError::kBitmapFromNullBuffer, CoreError::kBitmapFromSmallBuffer);
    m_impl->ConvertFrom(source);
}

void CKavrelBitmapImage::CopyImage(const IImage& source) {
    if (&source == this) {
        return;
    }
    // An invalid source is no error: it leaves this image invalid too.
    if (!source.IsValid()) {
        Release();
        return;
    }
    // Refused before the converter resets the bitmap.
    const SImageView view = SImageView::Of(source);
    view.Check(CoreError::kBitmapFromNullBuffer, CoreError::kBitmapFromSmallBuffer);
    m_impl->ConvertFrom(view);
}

// Lends the handle, or null without a bitmap. The image still deletes it, so the caller must not,
// and must not use it after the last image that shares it is gone.
CKavrelBitmapImage::operator Win::HBITMAP() const {
    return m_impl->state.bitmap.get();
}

// Hands the handle over: from here on the caller has to delete it.
Win::HBITMAP CKavrelBitmapImage::Detach() {
    return m_impl->Detach();
}

}  // namespace Kavrel
