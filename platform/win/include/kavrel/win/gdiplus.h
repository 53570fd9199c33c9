// BMP, JPEG and PNG files. Any thread may call these functions, and none of them prints anything.
#pragma once

#include <kavrel/win/pixellines.h>
#include <kavrel/win/stream.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace Kavrel::Win {

enum class Status {
    Ok,
    GenericError,
    InvalidParameter,
    OutOfMemory,
    FileNotFound,
    Win32Error,
    UnknownImageFormat,
    GdiplusNotInitialized,
};

/// Images are read and written only while at least one start-up lasts. The only version is 1.
Status GdiplusStartup(DWORD version);
/// Ends one start-up.
void GdiplusShutdown();

enum EContainerFormat { ImageFormatBMP, ImageFormatJPEG, ImageFormatPNG };

/// Names an encoder.
enum class CLSID { BmpEncoder, JpegEncoder, PngEncoder };

struct ImageCodecInfo {
    CLSID Clsid;
    EContainerFormat FormatID;
    std::u16string_view MimeType;
};

std::span<const ImageCodecInfo> GdipGetImageEncoders();

struct EncoderParameters {
    /// From 0 to 100. Only JPEG looks at it.
    int EncoderQuality = 75;
};

/// A decoded bitmap keeps the depth of its file, and a palette is not applied. Only a PNG with alpha, a transparent RGB
/// value or 16-bit colours changes, to 32 bits. Depths other than 8, 24 and 32 get no pixels: nobody could use them.
/// Nor do pictures in a coding or colour space that the decoders lack.
struct GpBitmap {
    SPixelLines lines;
    /// What the lines lie in, unless they are the caller's.
    std::unique_ptr<BYTE[]> memory;
};

/// A bitmap over the caller's lines, which must outlive it. Fails if a line is longer than a bitmap's can be.
Status GdipCreateBitmapFromScan0(const SPixelLines& lines, GpBitmap& bitmap);

// These two choose the decoder by the content: UnknownImageFormat if none knows it. They fail with GenericError for a
// file that is damaged or cut short, or too small for the size that it claims, and with FileNotFound or Win32Error for
// one that cannot be opened or read.
Status GdipCreateBitmapFromFile(const char16_t* name, GpBitmap& bitmap);
Status GdipCreateBitmapFromStream(IStream& stream, GpBitmap& bitmap);

/// Offsets in a BMP file have 32 bits.
constexpr std::uint64_t kMaxBmpFileSize = 0xFFFFFFFF;
/// The size of the BMP file that the encoder makes of these lines.
std::uint64_t GetBmpFileSize(const SPixelLines& lines);

/// A failure leaves the file as far as it was written. Where the system refused to open or write it, errno says why.
Status GdipSaveImageToFile(const GpBitmap& bitmap, const char16_t* name, CLSID encoder,
                           const EncoderParameters& parameters);

}  // namespace Kavrel::Win
