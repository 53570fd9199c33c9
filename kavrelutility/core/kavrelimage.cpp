/*
 * Implements the general image as a thin shell around a state object that holds the format and a
 * shared record of the pixel memory. Copying an image, or taking a plane or an area of it, shares
 * that record; the methods that copy an image's pixels first settle what may be read of the
 * source. Arguments are packed into a format or a view here, while decisions about reusing,
 * allocating or refusing memory fall in the state object. An image without valid state answers
 * with zeros, null and the undefined pixel type.
 */
#include <kavrel/kavrelimage.h>

#include <kavrel/base/pixelarithmetic.h>

#include "core/errors.h"
#include "core/imagecopy.h"
#include "core/kavrelimageimpl.h"

namespace Kavrel {
namespace {

/// What a copy may read of a source. A caller's image may declare less memory than its format needs, which is refused;
/// an area of interest may lack the padding of its last line, which is not read.
SImageView GetReadablePart(const IImage& image) {
    SImageView part = SImageView::OfValid(image, CoreError::kNullBuffer);
    // The check needs the size that the image declares. Only afterwards is it cut to the readable
    // bytes, or an area at the end of its parent would be refused for the missing padding of its
    // last line.
    CheckCopySource(part);
    part.size = GetReadableSize(image);
    return part;
}

}  // namespace

CKavrelImage::CKavrelImage() : m_impl(std::make_unique<CKavrelImageImpl>()) {}

// Both images then refer to the same pixels, but each has its own format, size and start, so
// narrowing one leaves the other's view alone.
CKavrelImage::CKavrelImage(const CKavrelImage& source)
    : CKavrelImageBase(source), m_impl(std::make_unique<CKavrelImageImpl>(*source.m_impl)) {}

CKavrelImage::~CKavrelImage() = default;

CKavrelImage& CKavrelImage::operator=(const CKavrelImage& source) {
    if (&source != this) {
        *m_impl = *source.m_impl;
    }
    return *this;
}

CKavrelImage CKavrelImage::Create(EPixelType pixelType, std::uint32_t width, std::uint32_t height, std::size_t paddingX,
                                  EImageOrientation orientation) {
    CKavrelImage image;
    image.Reset(pixelType, width, height, paddingX, orientation);
    return image;
}

bool CKavrelImage::IsValid() const {
    return m_impl->IsValid();
}

EPixelType CKavrelImage::GetPixelType() const {
    // An image without a record has no format to report, so the getters test for validity before
    // they use the stored fields.
    return m_impl->IsValid() ? m_impl->format.pixelType : PixelType_Undefined;
}

std::uint32_t CKavrelImage::GetWidth() const {
    return m_impl->IsValid() ? m_impl->format.width : 0;
}

std::uint32_t CKavrelImage::GetHeight() const {
    return m_impl->IsValid() ? m_impl->format.height : 0;
}

std::size_t CKavrelImage::GetPaddingX() const {
    return m_impl->IsValid() ? m_impl->format.paddingX : 0;
}

EImageOrientation CKavrelImage::GetOrientation() const {
    return m_impl->IsValid() ? m_impl->format.orientation : ImageOrientation_TopDown;
}

const void* CKavrelImage::GetBuffer() const {
    return m_impl->IsValid() ? m_impl->pixels : nullptr;
}

void* CKavrelImage::GetBuffer() {
    return m_impl->IsValid() ? m_impl->pixels : nullptr;
}

std::size_t CKavrelImage::GetImageSize() const {
    return m_impl->IsValid() ? m_impl->imageSize : 0;
}

bool CKavrelImage::IsUnique() const {
    return m_impl->IsUnique();
}

bool CKavrelImage::GetStride(std::size_t& strideBytes) const {
    const SImageFormat& format = m_impl->format;
    return m_impl->IsValid() && ComputeStride(strideBytes, format.pixelType, format.width, format.paddingX);
}

bool CKavrelImage::IsSupportedPixelType(EPixelType pixelType) const {
    return pixelType != PixelType_Undefined;
}

bool CKavrelImage::IsAdditionalPaddingSupported() const {
    return true;
}

void CKavrelImage::Reset(EPixelType pixelType, std::uint32_t width, std::uint32_t height, std::size_t paddingX,
                         EImageOrientation orientation) {
    // The record that the state object returns is dropped at once, as nothing has to be read from
    // it any more.
    m_impl->Reset({pixelType, width, height, paddingX, orientation});
}

void CKavrelImage::Reset(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                         EImageOrientation orientation) {
    Reset(pixelType, width, height, 0, orientation);
}

// Replaces the state with an empty one. The pixel memory goes away only with the last image that
// shares its record.
void CKavrelImage::Release() {
    *m_impl = {};
}

void CKavrelImage::CopyImage(const void* buffer, std::size_t bufferSize, EPixelType pixelType, std::uint32_t width,
                             std::uint32_t height, std::size_t paddingX, EImageOrientation orientation) {
    m_impl->AttachOrCopyBuffer({buffer, bufferSize, {pixelType, width, height, paddingX, orientation}}, true);
}

void CKavrelImage::CopyImage(const IImage& source, std::size_t newPaddingX) {
    // Unlike the overload without padding, which treats this as nothing to do, a new padding would
    // mean moving the lines of the image onto themselves.
    if (&source == this) {
        Throw(CoreError::kCopyOntoItself);
    }
    if (!source.IsValid()) {
        Release();
        return;
    }
    // The stride itself is not used. Both calls just test that lines fill whole bytes, since the
    // copy goes line by line: three pixels of 12 bits take 36 bits, and the next line would start
    // inside a byte.
    std::size_t stride = 0;
    if (!ComputeStride(stride, source.GetPixelType(), source.GetWidth(), newPaddingX)) {
        Throw(CoreError::kDestinationNotByteAligned);
    }
    if (!source.GetStride(stride)) {
        Throw(CoreError::kSourceNotByteAligned);
    }
    m_impl->Copy(GetReadablePart(source), newPaddingX);
}

void CKavrelImage::CopyImage(const IImage& source) {
    if (&source == this) {
        return;
    }
    if (!source.IsValid()) {
        Release();
        return;
    }
    m_impl->Copy(GetReadablePart(source));
}

void CKavrelImage::AttachGrabResultBuffer(const CGrabResultPtr& grabResult) {
    // A missing or failed grab leaves the image invalid instead of throwing.
    if (!grabResult || !grabResult->GrabSucceeded()) {
        Release();
        return;
    }
    m_impl->AttachGrabResult(grabResult);
}

// Nothing is copied, so the caller must keep the buffer alive as long as this image or any that
// shares its record uses it.
void CKavrelImage::AttachUserBuffer(void* buffer, std::size_t bufferSize, EPixelType pixelType, std::uint32_t width,
                                    std::uint32_t height, std::size_t paddingX, EImageOrientation orientation) {
    m_impl->AttachOrCopyBuffer({buffer, bufferSize, {pixelType, width, height, paddingX, orientation}}, false);
}

bool CKavrelImage::IsUserBufferAttached() const {
    return m_impl->bufferData != nullptr && m_impl->bufferData->isUserBuffer;
}

bool CKavrelImage::IsGrabResultBufferAttached() const {
    return m_impl->grabResultBufferAttached;
}

// The size of the whole block, which for a plane or an area can be far more than the image size.
std::size_t CKavrelImage::GetAllocatedBufferSize() const {
    return m_impl->bufferData != nullptr ? m_impl->bufferData->size : 0;
}

void CKavrelImage::ChangePixelType(EPixelType newPixelType) {
    m_impl->ChangePixelType(newPixelType);
}

CKavrelImage CKavrelImage::GetPlane(std::size_t planeIndex) const {
    // While the plane lives, neither image is a sole owner. A reset of either then allocates anew,
    // or throws if the memory is a user's buffer.
    CKavrelImage plane(*this);
    plane.m_impl->NarrowToPlane(planeIndex);
    return plane;
}

CKavrelImage CKavrelImage::GetAoi(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) const {
    CKavrelImage area(*this);
    // The checks throw on the local copy, so this image is untouched by a refused area. An invalid
    // image throws here too, whereas its plane is simply another invalid image.
    area.m_impl->NarrowToAoi(x, y, width, height);
    return area;
}

}  // namespace Kavrel
