// Writes AVI files of up to 4 GiB with one video stream.
//
// A file and its streams are for one thread at a time, and the streams are released before their file. Failures are
// results, and GetLastError then tells why, ERROR_FILE_TOO_LARGE for a sample that would take the file past 4 GiB. Only
// std::bad_alloc passes through.
#pragma once

#include <kavrel/win/avioptions.h>
#include <kavrel/win/gdi.h>
#include <kavrel/win/hresult.h>

#include <cstddef>

namespace Kavrel::Win {

using PAVIFILE = class CAviFile*;
using PAVISTREAM = class CAviStream*;

constexpr HRESULT AVIERR_OK = 0;
constexpr auto AVIERR_BADFORMAT = static_cast<HRESULT>(0x80044066);
constexpr auto AVIERR_BADPARAM = static_cast<HRESULT>(0x8004406A);
constexpr auto AVIERR_FILEWRITE = static_cast<HRESULT>(0x8004406E);
constexpr auto AVIERR_FILEOPEN = static_cast<HRESULT>(0x8004406F);
constexpr auto AVIERR_COMPRESSOR = static_cast<HRESULT>(0x80044070);
constexpr auto AVIERR_NOCOMPRESSOR = static_cast<HRESULT>(0x80044071);

constexpr DWORD AVIIF_KEYFRAME = 0x10;

struct AVISTREAMINFOW {
    /// A second has `dwRate` / `dwScale` samples. Neither may be 0.
    DWORD dwScale;
    DWORD dwRate;
};

/// Creates the file for writing, or empties the one at the name, through a link, and holds it until it is released. A
/// device or a pipe is opened as it is. A file that another writer holds, in any process, is refused with
/// HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION) and stays whole; any other failure is AVIERR_FILEOPEN. A file that the
/// caller may not write is refused before it is touched.
HRESULT AVIFileOpenW(PAVIFILE* file, const char16_t* name);
/// Completes the file with its index and closes it. The handle is gone even if that fails.
HRESULT AVIFileRelease(PAVIFILE file) noexcept;

/// The file's video stream, which stores bitmaps as they are. Its size is that of its format.
HRESULT AVIFileCreateStreamW(PAVIFILE file, PAVISTREAM* stream, const AVISTREAMINFOW* info);
/// A stream that compresses its bitmaps into the place of `source`, which may be released afterwards.
HRESULT AVIMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source, const AVICOMPRESSOPTIONS* options);
void AVIStreamRelease(PAVISTREAM stream) noexcept;

/// Asks the user for options, and returns whether they were confirmed. There is no desktop to ask on, so they never
/// are.
bool AVISaveOptions(HWND parent, AVICOMPRESSOPTIONS* options);

/// Describes the bitmaps, once, before the first is written: 8-bit grey, 24-bit or 32-bit. `size` counts the header
/// and the masks and colours behind it.
HRESULT AVIStreamSetFormat(PAVISTREAM stream, const BITMAPINFO* format, std::size_t size);
/// Answers as AVIMakeCompressedStream with the options (null for none) and then AVIStreamSetFormat would, without a
/// file, so that a stream that cannot be made costs no file.
HRESULT AVIQueryFormat(const AVICOMPRESSOPTIONS* options, const BITMAPINFO* format, std::size_t size);
/// Stores a bitmap as a sample behind those written so far. Samples that were skipped stay empty. A failure, such as a
/// full disk or a file at its limit, leaves the earlier samples whole. `bytesWritten` gets the size of a stored sample.
HRESULT AVIStreamWrite(PAVISTREAM stream, DWORD sample, const void* bits, std::size_t size, DWORD flags,
                       DWORD* bytesWritten);

}  // namespace Kavrel::Win
