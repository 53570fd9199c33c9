/*
 * Saves pictures to files through GDI+ and loads them from a file or a block of memory. Saving
 * checks the format, the buffer and the size limits in that order, builds an intermediate image,
 * and then takes the JPEG encoder if a quality is given, or else the image's own save. Loading
 * decodes first and touches the caller's image only once the picture has a supported type. Both
 * directions share one table of pixel types. Loading returns a result for a source that cannot be
 * read or decoded, but throws for an unsupported depth or a lack of memory.
 */
#include "files/gdiplusimagefile.h"

#include <kavrel/base/pixelarithmetic.h>
#include <kavrel/win/image.h>
#include <kavrel/win/jpegencoder.h>
#include <kavrel/win/unicode.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "files/errors.h"
#include "files/picturelines.h"
#include "files/readonlystream.h"

namespace Kavrel {
namespace {

using namespace Win;

// Used for saving and for loading, so a new type takes effect in both. Each depth may occur only
// once, since GetPixelTypeOfDepth returns the first match.
constexpr EPixelType kBitmapTypes[] = {Mono8, BGR8, BGRa8};

// 8 bits give Mono8, 24 give BGR8 and 32 give BGRa8. Any other depth, such as 1 or 16, gives
// PixelType_Undefined, which LoadWithGdiPlus refuses.
EPixelType GetPixelTypeOfDepth(WORD bitCount) {
    for (const EPixelType type : kBitmapTypes) {
        if (BitPerPixel(type) == bitCount) {
            return type;
        }
    }
    return PixelType_Undefined;
}

// Pairs one startup with one shutdown. If the constructor throws, the destructor does not run, so
// a failed startup is not shut down. A copy would shut down twice and is therefore deleted.
class CGdiplusStartup {
public:
    CGdiplusStartup() {
        if (GdiplusStartup(1) != Status::Ok) {
            Throw(FileError::kGdiPlusNotStarted);
        }
    }
    ~CGdiplusStartup() { GdiplusShutdown(); }
    CGdiplusStartup(const CGdiplusStartup&) = delete;
    CGdiplusStartup& operator=(const CGdiplusStartup&) = delete;
};

/// Returns the encoder's index, or -1.
int FindJpegEncoderClsid(CLSID* clsid) {
    const auto encoders = GdipGetImageEncoders();
    const auto jpeg = std::find_if(encoders.begin(), encoders.end(),
                                   [](const ImageCodecInfo& encoder) { return encoder.MimeType == u"image/jpeg"; });
    if (jpeg == encoders.end()) {
        return -1;
    }
    *clsid = jpeg->Clsid;
    return static_cast<int>(jpeg - encoders.begin());
}

void SaveJpegWithQuality(const GpBitmap& bitmap, const char16_t* name, int quality) {
    // Declared first, so that it is destroyed last and GDI+ stays started during both the encoder
    // search and the save.
    const CGdiplusStartup startup;
    CLSID encoder{};
    if (FindJpegEncoderClsid(&encoder) < 0) {
        Throw(FileError::kNoJpegEncoder);
    }
    // Cleared so that an error left by an earlier call is not reported as the cause of this
    // failure.
    errno = 0;
    if (GdipSaveImageToFile(bitmap, name, encoder, {.EncoderQuality = quality}) != Status::Ok) {
        // Kept at once, since the calls that build the message may change errno.
        const int error = errno;
        Throw(bitmap.lines.bitCount == 32 ? FileError::kBgraNotSavedWithQuality : FileError::kNotSavedWithQuality,
              GetWriteErrorText(error), ToNativeName(name));
    }
}

// A name takes precedence over a block. The stream lives only until this function returns, so the
// picture must not depend on it afterwards.
HRESULT Load(CImage& decoded, const char16_t* name, const void* block, std::size_t blockSize) {
    if (name != nullptr) {
        return decoded.Load(name);
    }
    CSimpleReadOnlyIStream stream(block, blockSize);
    return decoded.Load(stream);
}

ELoadResult Decode(CImage& decoded, const char16_t* name, const void* block, std::size_t blockSize) {
    if (name == nullptr && block == nullptr) {
        return ELoadResult::Unreadable;
    }
    if (!FAILED(Load(decoded, name, block, blockSize))) {
        return ELoadResult::Loaded;
    }
    // Statuses without a case of their own count as damage. A lack of memory says nothing about
    // the picture, so it is thrown instead of returned.
    switch (decoded.GetLastStatus()) {
    case Status::UnknownImageFormat:
        return ELoadResult::OtherFormat;
    case Status::FileNotFound:
    case Status::Win32Error:
        return ELoadResult::Unreadable;
    case Status::OutOfMemory:
        throw std::bad_alloc();
    default:
        return ELoadResult::Damaged;
    }
}

}  // namespace

bool CanSaveWithGdiPlusWithoutConversion(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                                         std::size_t paddingX) {
    return HasFileGeometry(width, height, paddingX) &&
           std::count(std::begin(kBitmapTypes), std::end(kBitmapTypes), pixelType) != 0;
}

void CheckGdiPlusFileSize(EContainerFormat kind, const SImageFormat& format) {
    // Either side can break the limit: by the text of the error, 65501 x 10 pixels are refused
    // although the picture is small.
    if (kind == ImageFormatJPEG && std::max(format.width, format.height) > kMaxJpegSide) {
        Throw(FileError::kJpegTooLarge, format.width, format.height);
    }
    // Carries no pixels, since the file size follows from the sides and the depth alone. BGR8, for
    // instance, enters as 24 bits.
    const SPixelLines lines{nullptr, 0, format.width, format.height, static_cast<WORD>(BitPerPixel(format.pixelType))};
    if (kind == ImageFormatBMP && GetBmpFileSize(lines) > kMaxBmpFileSize) {
        Throw(FileError::kBmpTooLarge, format.width, format.height);
    }
}

void SaveWithGdiPlus(EContainerFormat kind, const char16_t* name, const SImageView& source, const int* quality) {
    const SImageFormat& format = source.format;
    if (format.width == 0 ||
        !CanSaveWithGdiPlusWithoutConversion(format.pixelType, format.width, format.height, format.paddingX)) {
        Throw(FileError::kGdiPlusCannotHoldImage);
    }
    source.Check(FileError::kGdiPlusNullBuffer, FileError::kGdiPlusBufferTooSmall);
    CheckGdiPlusFileSize(kind, format);

    CImage intermediate;
    if (!intermediate.Create(GetPictureLines(source))) {
        Throw(FileError::kNoIntermediateImage);
    }
    // With a quality the file is written as JPEG whatever `kind` says, as `kind` then only decides
    // which size limit was checked. It must be null for other formats.
    if (quality != nullptr) {
        SaveJpegWithQuality(intermediate.GetBitmap(), name, *quality);
        return;
    }
    errno = 0;
    if (FAILED(intermediate.Save(name, kind))) {
        const int error = errno;
        Throw(FileError::kNotSaved, GetWriteErrorText(error), ToNativeName(name));
    }
}

ELoadResult LoadWithGdiPlus(const char16_t* name, const void* block, std::size_t blockSize, IReusableImage& image) {
    CImage decoded;
    // On these results the caller's image has not been touched, so another reader can still be
    // tried with it.
    if (const ELoadResult result = Decode(decoded, name, block, blockSize); result != ELoadResult::Loaded) {
        return result;
    }
    // A grey PNG comes with the depth in its header, so that of 8 bits is Mono8 and all others are refused. A bitmap
    // without pixels has a coding that is not decoded.
    const SPixelLines& picture = decoded.GetBitmap().lines;
    const EPixelType pixelType = GetPixelTypeOfDepth(picture.bitCount);
    // A picture that was decoded but cannot be represented is an error here, not a result. The
    // name decides which text is used, since a block has none.
    if (pixelType == PixelType_Undefined || picture.top == nullptr) {
        if (name == nullptr) {
            Throw(FileError::kBlockTypeNotSupported);
        }
        Throw(FileError::kDepthNotSupported, ToNativeName(name));
    }
    CLoadTarget(image, pixelType, picture.width, picture.height, FileError::kGdiPlusTarget).Fill(picture);
    return ELoadResult::Loaded;
}

}  // namespace Kavrel
