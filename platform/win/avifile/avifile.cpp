#include <kavrel/win/avifile.h>

#include <kavrel/win/kernel.h>

#include <memory>

#include "avifile/container.h"
#include "avifile/stream.h"

namespace Kavrel::Win {
namespace {

int ToJpegQuality(DWORD quality) {
    constexpr int kDefaultQuality = 90;
    return quality <= ICQUALITY_HIGH ? static_cast<int>(quality / 100) : kDefaultQuality;
}

/// Whether the options name a codec that is here: none, or Motion JPEG, which gets its quality.
bool FindCodec(const AVICOMPRESSOPTIONS& options, std::optional<int>& jpegQuality) {
    if (options.fccHandler == kMotionJpeg) {
        jpegQuality = ToJpegQuality(options.dwQuality);
    }
    return options.fccHandler == kMotionJpeg || options.fccHandler == 0 || options.fccHandler == FourCc("DIB ");
}

}  // namespace

HRESULT AVIFileOpenW(PAVIFILE* file, const char16_t* name) {
    auto opened = std::make_unique<CAviFile>(name);
    if (!opened->IsOpen()) {
        return GetLastError() == ERROR_SHARING_VIOLATION ? HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION)
                                                         : AVIERR_FILEOPEN;
    }
    *file = opened.release();
    return AVIERR_OK;
}

HRESULT AVIFileRelease(PAVIFILE file) noexcept {
    return std::unique_ptr<CAviFile>(file)->Close();
}

HRESULT AVIFileCreateStreamW(PAVIFILE file, PAVISTREAM* stream, const AVISTREAMINFOW* info) {
    if (info->dwScale == 0 || info->dwRate == 0) {
        return Fail(AVIERR_BADPARAM, ERROR_INVALID_PARAMETER);
    }
    file->SetRate(*info);
    *stream = new CAviStream(*file, std::nullopt);
    return AVIERR_OK;
}

HRESULT AVIMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source, const AVICOMPRESSOPTIONS* options) {
    std::optional<int> jpegQuality;
    if (!FindCodec(*options, jpegQuality)) {
        return Fail(AVIERR_NOCOMPRESSOR, ERROR_INVALID_PARAMETER);
    }
    *compressed = new CAviStream(source->GetFile(), jpegQuality);
    return AVIERR_OK;
}

void AVIStreamRelease(PAVISTREAM stream) noexcept {
    delete stream;
}

bool AVISaveOptions(HWND, AVICOMPRESSOPTIONS*) {
    return false;
}

HRESULT AVIQueryFormat(const AVICOMPRESSOPTIONS* options, const BITMAPINFO* format, std::size_t size) {
    std::optional<int> jpegQuality;
    if (options != nullptr && !FindCodec(*options, jpegQuality)) {
        return Fail(AVIERR_NOCOMPRESSOR, ERROR_INVALID_PARAMETER);
    }
    return CAviStream::QueryFormat(*format, size, jpegQuality.has_value());
}

HRESULT AVIStreamSetFormat(PAVISTREAM stream, const BITMAPINFO* format, std::size_t size) {
    return stream->SetFormat(*format, size);
}

HRESULT AVIStreamWrite(PAVISTREAM stream, DWORD sample, const void* bits, std::size_t size, DWORD flags,
                       DWORD* bytesWritten) {
    return stream->Write(sample, {static_cast<const BYTE*>(bits), size}, flags, *bytesWritten);
}

}  // namespace Kavrel::Win
