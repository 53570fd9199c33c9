/*
 * Writes the bytes of an image to a file without a header. GetRawSaveConversion decides whether
 * the pixels must be unpacked, MakeRawImage attaches or converts the source accordingly, and
 * SaveRaw writes the result.
 */
#include "files/rawfile.h"

#include <kavrel/imageformatconverter.h>
#include <kavrel/kavrelimage.h>
#include <kavrel/win/file.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "core/text.h"
#include "files/errors.h"
#include "files/picturelines.h"

namespace Kavrel {
namespace {

/// The monochrome types that are unpacked. Bayer types pass for the one that is packed alike, to keep their mosaic.
constexpr EPixelType kPackedTypes[] = {Mono1LsbPacked, Mono2LsbPacked, Mono4LsbPacked, Mono10Packed,
                                       Mono10p,        Mono12Packed,   Mono12p};

/// The image whose bytes the file gets: the source's own memory, unless that has to be unpacked.
CKavrelImage MakeRawImage(const SImageView& source) {
    const SImageFormat& format = source.format;
    CKavrelImage image;
    EPixelType input{};
    EPixelType target{};
    if (!GetRawSaveConversion(format.pixelType, input, target)) {
        // The cast only satisfies the signature, as SaveRaw does no more than read the image. The
        // source's memory must outlive it.
        image.AttachUserBuffer(const_cast<void*>(source.buffer), source.size, format.pixelType, format.width,
                               format.height, format.paddingX, format.orientation);
        return image;
    }
    CImageFormatConverter converter;
    converter.OutputPixelFormat = target;
    // Keeps the numbers as they are: 4095 of 12 bits stays 4095 in 16.
    converter.OutputBitAlignment = OutputBitAlignment_LsbAligned;
    converter.Convert(image, source.buffer, source.size, input, format.width, format.height, format.paddingX,
                      format.orientation);
    return image;
}

}  // namespace

bool GetRawSaveConversion(EPixelType pixelType, EPixelType& input, EPixelType& target) {
    const SPixelTypeInfo info = GetPixelTypeInfo(pixelType);
    for (const EPixelType packed : kPackedTypes) {
        const SPixelTypeInfo mono = GetPixelTypeInfo(packed);
        // Packing and depth decide, not the colour filter, so a Bayer type packed like Mono12p is
        // converted as Mono12p. Types with several samples per pixel never match.
        if (info.samplesPerPixel == 1 && info.packing == mono.packing && info.bitDepth == mono.bitDepth) {
            input = packed;
            target = info.bitDepth > 8 ? Mono16 : Mono8;
            return true;
        }
    }
    input = pixelType;
    target = PixelType_Undefined;
    return false;
}

void SaveRaw(const char* name, const SImageView& source, std::size_t readableSize) {
    const CKavrelImage image = MakeRawImage(source);
    const std::size_t size = image.GetImageSize();
    // A converted image is all our own memory and readable in full. An attached one of 1000 bytes
    // with 900 readable gets 900 from memory and 100 zeros.
    const std::size_t present = image.IsUserBufferAttached() ? std::min(size, readableSize) : size;
    const std::vector<std::uint8_t> missing(size - present);

    const std::u16string wideName = ToWideName(name);
    // An older error number would otherwise be reported as the cause.
    errno = 0;
    Win::CFile file(wideName.c_str(), Win::CFile::EMode::Write);
    if (!file.IsOpen()) {
        Throw(FileError::kRawNotOpened, name, GetWriteErrorText(errno));
    }
    errno = 0;
    // Closing is checked as well, since buffered bytes may fail only then. The first failure stops
    // the chain.
    if (!file.Write(image.GetBuffer(), present) || !file.Write(missing.data(), missing.size()) || !file.Close()) {
        Throw(FileError::kRawNotWritten, name, GetWriteErrorText(errno));
    }
}

}  // namespace Kavrel
