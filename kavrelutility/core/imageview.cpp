/*
 * Reduces images of different classes to one plain view of buffer, declared size and format, and
 * answers which of their bytes may be read or overwritten. A dynamic cast finds the library's
 * general image, whose internals know the whole memory block; other classes are taken at their
 * word through the public getters. The views own nothing, so the image must outlive them.
 */
#include "core/imageview.h"

#include <kavrel/base/pixelarithmetic.h>

#include "core/kavrelimageimpl.h"

namespace Kavrel {
namespace {

const CKavrelImageImpl* GetGeneralImage(const IImage& image) {
    const auto* general = dynamic_cast<const CKavrelImage*>(&image);
    return general != nullptr ? &CKavrelImageImpl::Of(*general) : nullptr;
}

}  // namespace

SImageFormat SImageFormat::Of(const IImage& image) {
    return {image.GetPixelType(), image.GetWidth(), image.GetHeight(), image.GetPaddingX(), image.GetOrientation()};
}

SImageView SImageView::Of(const IImage& image) {
    const CKavrelImageImpl* general = GetGeneralImage(image);
    return {image.GetBuffer(), image.GetImageSize(), SImageFormat::Of(image),
            general != nullptr && general->partnerInPadding};
}

SImageView SImageView::OfValid(const IImage& image, const GenICam::InvalidArgumentError& nullBuffer) {
    const SImageView view = Of(image);
    if (view.buffer == nullptr) {
        Throw(nullBuffer);
    }
    return view;
}

// The null test comes first, so a missing buffer is reported as such whatever size was declared
// with it.
void SImageView::Check(const GenICam::InvalidArgumentError& nullBuffer,
                       const GenICam::InvalidArgumentError& tooSmall) const {
    if (buffer == nullptr) {
        Throw(nullBuffer);
    }
    const std::size_t required = ComputeBufferSize(format.pixelType, format.width, format.height, format.paddingX);
    if (size < required) {
        Throw(tooSmall, format.pixelType, format.width, format.height, format.paddingX, size, required);
    }
}

std::size_t GetReadableSize(const IImage& image) {
    const CKavrelImageImpl* general = GetGeneralImage(image);
    return general != nullptr ? general->GetReadableSize() : image.GetImageSize();
}

bool ResetMayTouch(const IReusableImage& image, const SImageView& source) {
    if (!image.IsUnique()) {
        return false;
    }
    // A reset may reuse the whole block, of which a plane or an area shows a part.
    const CKavrelImageImpl* general = GetGeneralImage(image);
    // A general image is measured by its record's block, even if its own pixels start further in.
    // Other images have no record here, so their declared buffer stands for the block.
    const CBufferData* record = general != nullptr ? general->bufferData.get() : nullptr;
    const void* memory = record != nullptr ? record->buffer : image.GetBuffer();
    const std::size_t size = record != nullptr ? record->size : image.GetImageSize();
    // The declared size first: the geometry of a format that the converter refuses could overflow.
    return Overlap(memory, size, source.buffer, source.size) && Overlap(memory, size, source.buffer, source.Reach());
}

bool Overlap(const void* first, std::size_t firstSize, const void* second, std::size_t secondSize) {
    const auto a = reinterpret_cast<std::uintptr_t>(first);
    const auto b = reinterpret_cast<std::uintptr_t>(second);
    // Subtracting the lower address from the higher cannot overflow, as adding a size to an
    // address could. With 10 bytes at 100 and a second block at 110, 10 < 10 is false: neighbours
    // share nothing. An empty block overlaps nothing, even at the same address.
    return a < b ? b - a < firstSize && secondSize != 0 : a - b < secondSize && firstSize != 0;
}

}  // namespace Kavrel
