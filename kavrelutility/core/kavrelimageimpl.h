#pragma once

#include <kavrel/internal/bufferdata.h>
#include <kavrel/kavrelimage.h>

#include "core/imageview.h"
#include "core/soleowner.h"

namespace Kavrel {

/// The state of a CKavrelImage. Copying it shares the pixel memory. An operation that throws changes nothing.
class CKavrelImageImpl {
public:
    static const CKavrelImageImpl& Of(const CKavrelImage& image) { return *image.m_impl; }

    bool IsValid() const { return bufferData != nullptr && format.pixelType != PixelType_Undefined; }
    bool IsUnique() const { return IsSoleOwner(bufferData); }
    std::size_t GetReadableSize() const;

    /// Returns the record that the image let go of, if any, for a caller that still has to read from it.
    std::shared_ptr<CBufferData> Reset(const SImageFormat& newFormat);

    void AttachOrCopyBuffer(const SImageView& source, bool copy);
    void AttachGrabResult(const CGrabResultPtr& grabResult);
    /// `source.size` is what may be read, and may be less than the format needs.
    void Copy(const SImageView& source);
    void Copy(const SImageView& source, std::size_t newPaddingX);

    void ChangePixelType(EPixelType newPixelType);
    void NarrowToPlane(std::size_t planeIndex);
    void NarrowToAoi(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);

    SImageFormat format;
    std::size_t imageSize = 0;
    bool grabResultBufferAttached = false;
    /// The start of the record's block, or for a plane or an area a point inside it.
    std::uint8_t* pixels = nullptr;
    std::shared_ptr<CBufferData> bufferData;
    /// See SImageView.
    bool partnerInPadding = false;

private:
    bool CanReuseMemory(const SImageFormat& newFormat, std::size_t required) const;
    /// Whether letting go of the record could free memory in which these bytes lie.
    bool HoldsMemoryOf(const void* buffer, std::size_t size) const;
    std::shared_ptr<CBufferData> Adopt(std::shared_ptr<CBufferData> record, const SImageFormat& newFormat,
                                       std::size_t size);
};

}  // namespace Kavrel
