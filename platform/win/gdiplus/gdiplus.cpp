/*
 * Loads and saves pictures by handing them to the codec of their format. Loading from a file or a
 * stream ends in Decode, which takes the bytes through a callback and picks the codec by the first
 * two, while saving picks it by the CLSID of the encoder. Both search kCodecs, and both refuse to
 * work while startupCount is 0.
 */
#include <kavrel/win/gdiplus.h>

#include <kavrel/win/file.h>
#include <kavrel/win/gdi.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>

#include "gdiplus/formats.h"

namespace Kavrel::Win {
namespace {

std::atomic<int> startupCount = 0;

// What callers see of the codecs. A CLSID listed here must also stand in kCodecs, or saving with
// it ends in UnknownImageFormat.
constexpr ImageCodecInfo kEncoders[] = {
    {CLSID::BmpEncoder, ImageFormatBMP, u"image/bmp"},
    {CLSID::JpegEncoder, ImageFormatJPEG, u"image/jpeg"},
    {CLSID::PngEncoder, ImageFormatPNG, u"image/png"},
};

/// The decoders check the rest of their signatures.
constexpr std::size_t kSignatureSize = 2;

struct SCodec {
    CLSID encoder;
    BYTE signature[kSignatureSize];
    decltype(&DecodeBmp) decode;
    decltype(&SaveBmp) save;
};

constexpr SCodec kCodecs[] = {
    {CLSID::BmpEncoder, {'B', 'M'}, DecodeBmp, SaveBmp},
    {CLSID::JpegEncoder, {0xFF, 0xD8}, DecodeJpeg, SaveJpeg},
    {CLSID::PngEncoder, {0x89, 'P'}, DecodePng, SavePng},
};

template <class Matches>
const SCodec* FindCodec(const Matches& matches) {
    const SCodec* codec = std::find_if(std::begin(kCodecs), std::end(kCodecs), matches);
    return codec != std::end(kCodecs) ? codec : nullptr;
}

/// `read` fills a buffer with the next bytes. Of a file in another format, only the signature is read.
template <class Read>
Status Decode(std::size_t size, const Read& read, GpBitmap& bitmap) {
    if (startupCount == 0) {
        return Status::GdiplusNotInitialized;
    }
    BYTE signature[kSignatureSize];
    if (size < kSignatureSize) {
        return Status::UnknownImageFormat;
    }
    if (!read(signature, kSignatureSize)) {
        return Status::Win32Error;
    }
    const SCodec* codec = FindCodec([&](const SCodec& candidate) {
        return std::equal(std::begin(signature), std::end(signature), candidate.signature);
    });
    if (codec == nullptr) {
        return Status::UnknownImageFormat;
    }
    try {
        SFileContent file{std::make_unique_for_overwrite<BYTE[]>(size), size};
        // copy_n returns the place behind the last byte it copied. The remaining bytes go there,
        // as `read` has moved past the signature and does not deliver it again.
        BYTE* rest = std::copy_n(signature, kSignatureSize, file.bytes.get());
        if (!read(rest, size - kSignatureSize)) {
            return Status::Win32Error;
        }
        auto decoded = codec->decode(std::move(file));
        if (!decoded) {
            return Status::GenericError;
        }
        // Assigned only on success, so a failed decode leaves the caller's bitmap as it was.
        bitmap = std::move(*decoded);
        return Status::Ok;
    } catch (const std::bad_alloc&) {
        // Covers the buffer for the file as well as the pixels that a decoder allocates.
        return Status::OutOfMemory;
    }
}

}  // namespace

Status GdiplusStartup(DWORD version) {
    if (version != 1) {
        return Status::InvalidParameter;
    }
    ++startupCount;
    return Status::Ok;
}

void GdiplusShutdown() {
    --startupCount;
}

std::span<const ImageCodecInfo> GdipGetImageEncoders() {
    return kEncoders;
}

Status GdipCreateBitmapFromScan0(const SPixelLines& lines, GpBitmap& bitmap) {
    // The stride must fit a LONG. A 24-bit line of 715827882 pixels has 2147483646 bytes, which
    // padding takes to 2147483648, one past the limit.
    if (GetDibStride(lines.width, lines.bitCount) > std::size_t{std::numeric_limits<LONG>::max()}) {
        return Status::InvalidParameter;
    }
    // The bitmap owns no memory and only points at the caller's pixels, which must outlive its
    // use.
    bitmap = {lines, nullptr};
    return Status::Ok;
}

Status GdipCreateBitmapFromFile(const char16_t* name, GpBitmap& bitmap) {
    CFile file(name, CFile::EMode::Read);
    if (!file.IsOpen()) {
        return Status::FileNotFound;
    }
    const auto read = [&](BYTE* buffer, std::size_t count) { return file.Read(buffer, count); };
    return Decode(file.GetSize(), read, bitmap);
}

Status GdipCreateBitmapFromStream(IStream& stream, GpBitmap& bitmap) {
    STATSTG status{};
    // STATFLAG_NONAME spares a name that would have to be freed. Rewinding makes the size of the
    // whole stream match what is left to read.
    if (FAILED(stream.Stat(&status, STATFLAG_NONAME)) || FAILED(stream.Seek(0, STREAM_SEEK_SET, nullptr))) {
        return Status::GenericError;
    }
    const auto read = [&](BYTE* buffer, std::size_t count) {
        std::size_t bytesRead = 0;
        // A stream may report success with fewer bytes than asked for, which counts as a failure
        // here.
        return !FAILED(stream.Read(buffer, count, &bytesRead)) && bytesRead == count;
    };
    return Decode(status.cbSize, read, bitmap);
}

Status GdipSaveImageToFile(const GpBitmap& bitmap, const char16_t* name, CLSID encoder,
                           const EncoderParameters& parameters) {
    if (startupCount == 0) {
        return Status::GdiplusNotInitialized;
    }
    const SCodec* codec = FindCodec([&](const SCodec& candidate) { return candidate.encoder == encoder; });
    if (codec == nullptr) {
        return Status::UnknownImageFormat;
    }
    return codec->save(bitmap.lines, name, parameters) ? Status::Ok : Status::GenericError;
}

}  // namespace Kavrel::Win
