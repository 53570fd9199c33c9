/*
 * Manages the pixel memory of the general image: when a block can be reused, when a new one is
 * needed, and which part of it a plane or an area shows. Resets and attachments end in one
 * function that installs a record and hands back the former one, which the copies keep alive until
 * the pixels have been read. Checks and allocations come before the first change to the members,
 * so a refusal leaves the image intact. Planes and areas merely move the start pointer and rewrite
 * the format, size and flags, without touching the pixels.
 */
#include "core/kavrelimageimpl.h"

#include <kavrel/base/pixelarithmetic.h>

#include <algorithm>
#include <utility>

#include "core/errors.h"
#include "core/imagecopy.h"

namespace Kavrel {
namespace {

std::size_t SizeOf(const SImageFormat& format) {
    return ComputeBufferSize(format.pixelType, format.width, format.height, format.paddingX);
}

/// The columns from one place where an area of interest may start to the next.
std::uint32_t GetAoiStepX(EPixelType type) {
    // Four columns share their chroma in this type, so an area may start at column 8 but not at 6.
    if (type == YUV411_8_UYYVYY) {
        return 4;
    }
    // A Bayer pattern repeats every two columns and two lines. An odd start would shift the
    // colours, and the pixel type would no longer describe them.
    return type == YUV422_8_UYVY || type == YUV422_8 || GetBayerPattern(type) != BayerPattern_None ? 2 : 1;
}

std::uint32_t GetAoiStepY(EPixelType type) {
    return GetBayerPattern(type) != BayerPattern_None ? 2 : 1;
}

}  // namespace

std::size_t CKavrelImageImpl::GetReadableSize() const {
    if (!IsValid()) {
        return 0;
    }
    // Of a block of 100 bytes with the pixels starting at byte 90, an image that declares 20 bytes
    // can give 10.
    return std::min(imageSize, bufferData->size - static_cast<std::size_t>(pixels - bufferData->buffer));
}

bool CKavrelImageImpl::CanReuseMemory(const SImageFormat& newFormat, std::size_t required) const {
    if (!IsValid()) {
        return false;
    }
    const bool fits = bufferData->size >= required;
    // Memory of the library's own that does not suit is quietly replaced: false leads to a new
    // block. A user's buffer is never swapped for another behind the caller's back, so there the
    // same obstacles throw.
    if (!bufferData->isUserBuffer) {
        return fits && !grabResultBufferAttached && IsUnique();
    }
    if (!IsUnique()) {
        Throw(CoreError::kUserBufferShared);
    }
    if (!fits) {
        Throw(CoreError::kUserBufferTooSmall, newFormat.pixelType, newFormat.width, newFormat.height,
              newFormat.paddingX, bufferData->size, required);
    }
    return true;
}

bool CKavrelImageImpl::HoldsMemoryOf(const void* buffer, std::size_t size) const {
    // Only a caller's own buffer outlives the record. A block of no bytes is still one that is freed.
    return bufferData != nullptr && (!bufferData->isUserBuffer || bufferData->owner != nullptr) &&
           Overlap(buffer, std::max<std::size_t>(size, 1), bufferData->buffer,
                   std::max<std::size_t>(bufferData->size, 1));
}

std::shared_ptr<CBufferData> CKavrelImageImpl::Adopt(std::shared_ptr<CBufferData> record, const SImageFormat& newFormat,
                                                     std::size_t size) {
    format = newFormat;
    imageSize = size;
    grabResultBufferAttached = false;
    partnerInPadding = false;
    // The start has to be read before the record is moved away in the next statement. When a reset
    // reuses the block, the member was already emptied by the move into `record`, and the function
    // returns null.
    pixels = record->buffer;
    return std::exchange(bufferData, std::move(record));
}

std::shared_ptr<CBufferData> CKavrelImageImpl::Reset(const SImageFormat& newFormat) {
    const std::size_t required = SizeOf(newFormat);
    return Adopt(CanReuseMemory(newFormat, required) ? std::move(bufferData) : CreateBufferData(required, nullptr),
                 newFormat, required);
}

void CKavrelImageImpl::AttachOrCopyBuffer(const SImageView& source, bool copy) {
    source.Check(CoreError::kNullBuffer, CoreError::kBufferTooSmall);
    if (copy) {
        Copy(source);
        return;
    }
    // Installing the new record drops the old one, which could free the very bytes that the user
    // wants to attach.
    if (HoldsMemoryOf(source.buffer, source.size)) {
        Throw(CoreError::kUserBufferInOwnMemory);
    }
    // The record takes the full size of the buffer, the image just what its format needs. A Mono8
    // image of 10 by 10 in 150 bytes has a size of 100, and a later reset may grow it to 150.
    Adopt(CreateBufferData(source.size, const_cast<std::uint8_t*>(source.Bytes())), source.format,
          SizeOf(source.format));
}

void CKavrelImageImpl::AttachGrabResult(const CGrabResultPtr& grabResult) {
    const SImageFormat grabbed{grabResult->GetPixelType(), grabResult->GetWidth(), grabResult->GetHeight(),
                               grabResult->GetPaddingX()};
    const std::size_t required = SizeOf(grabbed);
    if (grabResult->GetImageSize() != required) {
        Throw(CoreError::kBadGrabResult, grabbed.pixelType, grabbed.width, grabbed.height, grabbed.paddingX,
              grabResult->GetImageSize(), required);
    }
    const std::shared_ptr<CBufferData>& record = grabResult->GetGrabResultDataImpl()->bufferData;
    // Attaching the record that the image already holds is harmless, as a second reference is
    // taken before the first is let go.
    if (record != bufferData && HoldsMemoryOf(record->buffer, record->size)) {
        Throw(CoreError::kGrabResultInOwnMemory);
    }
    Adopt(record, grabbed, required);
    // Set last, because installing the record clears the flag.
    grabResultBufferAttached = true;
}

void CKavrelImageImpl::Copy(const SImageView& source) {
    // The name keeps the former record alive to the end of the function, in case the source lies
    // in it. If the block was reused instead, source and destination may overlap, which this copy
    // allows.
    const auto mayHoldSource = Reset(source.format);
    CopyPixels(pixels, source);
    partnerInPadding = source.partnerInPadding;
}

void CKavrelImageImpl::Copy(const SImageView& source, std::size_t newPaddingX) {
    // With another stride, lines in the memory that is being filled would be overwritten before they are read.
    if (IsUnique() && Overlap(source.buffer, source.size, bufferData->buffer, bufferData->size)) {
        CKavrelImageImpl aside;
        aside.Copy(source);
        // The copy set aside has memory of its own, so this second call finds no overlap and goes
        // no deeper.
        Copy({aside.pixels, aside.imageSize, aside.format, aside.partnerInPadding}, newPaddingX);
        return;
    }
    SImageFormat newFormat = source.format;
    newFormat.paddingX = newPaddingX;
    const auto mayHoldSource = Reset(newFormat);
    const SBufferGeometry geometry = format.Geometry();
    CopyLines(pixels, geometry, source);
    // The reset has cleared the flag, so it is set once the new geometry is known.
    partnerInPadding = KeepsPartner(source, geometry);
}

void CKavrelImageImpl::ChangePixelType(EPixelType newPixelType) {
    SImageFormat changed = format;
    changed.pixelType = newPixelType;
    const bool alike = SamplesPerPixel(newPixelType) == SamplesPerPixel(format.pixelType) &&
                       BitPerPixel(newPixelType) == BitPerPixel(format.pixelType);
    // Types can agree in bits and samples per pixel and still differ in the size of the whole
    // image, so the new type must also fit into the present size.
    if (!alike || (newPixelType != format.pixelType && SizeOf(changed) > imageSize)) {
        Throw(CoreError::kPixelTypeMismatch);
    }
    format = changed;
}

void CKavrelImageImpl::NarrowToPlane(std::size_t planeIndex) {
    if (!IsValid()) {
        return;
    }
    if (planeIndex >= GetPlaneCount(format.pixelType)) {
        Throw(CoreError::kPlaneIndexTooLarge);
    }
    const SPlaneGeometry plane = format.Geometry().planes[planeIndex];
    // The rest of the stride becomes padding: lines of 640 bytes at a stride of 660 leave 20.
    format = {GetPlanePixelType(format.pixelType), plane.width, plane.height, plane.stride - plane.lineBytes,
              format.orientation};
    imageSize = plane.size;
    pixels += plane.offset;
}

void CKavrelImageImpl::NarrowToAoi(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
    const EPixelType type = format.pixelType;
    if (!IsValid()) {
        Throw(CoreError::kAoiOfInvalidImage);
    }
    if (GetPlaneCount(type) != 1) {
        Throw(CoreError::kAoiOfPlanarImage);
    }
    if (x % GetAoiStepX(type) != 0) {
        Throw(CoreError::kAoiOffStepX);
    }
    if (y % GetAoiStepY(type) != 0) {
        Throw(CoreError::kAoiOffStepY);
    }
    std::size_t stride = 0;
    if (!ComputeStride(stride, type, format.width, format.paddingX)) {
        Throw(CoreError::kAoiLinesNotByteAligned);
    }
    // The comparisons subtract, because `x + width` could wrap around. In an image 100 wide, an
    // area at 90 may be 10 wide but not 11. The tests of the start come first and keep the
    // differences from wrapping.
    if (x >= format.width || y >= format.height || width > format.width - x || height > format.height - y) {
        Throw(CoreError::kAoiOutsideImage);
    }
    std::size_t xBytes = 0;
    if (!ComputeStride(xBytes, type, x, 0)) {
        Throw(CoreError::kAoiStartNotByteAligned);
    }
    // The parent's columns beside the area count as its padding: 40 Mono8 columns at a stride of
    // 100 have a padding of 60.
    const SImageFormat area{type, width, height, ComputePaddingX(stride, type, width), format.orientation};
    // Without padding, lines that end inside a byte would be read as one gapless stream of bits.
    if (height > 1 && area.Geometry().gapless) {
        Throw(CoreError::kAoiLinesOffByte);
    }

    const bool partner =
        HasPixelPairs(GetPixelTypeInfo(type)) && width % 2 != 0 && (x + width < format.width || partnerInPadding);

    // An area without lines can start behind the last line; its pointer stays inside the memory.
    const std::size_t firstLine = format.orientation == ImageOrientation_TopDown ? y : format.height - y - height;
    // Uses the parent's size and start, so it must run before they are replaced.
    pixels += std::min(firstLine * stride + xBytes, GetReadableSize());
    format = area;
    // Counts the last line's padding, which may lie beyond the block. An area of 40 columns at
    // column 60 of the last line, with a stride of 100, declares 100 bytes of which 40 are there.
    imageSize = stride * height;
    partnerInPadding = partner;
}

}  // namespace Kavrel
