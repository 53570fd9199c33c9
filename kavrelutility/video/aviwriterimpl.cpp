/*
 * Records frames into an AVI file through the AVIFile functions. Open sets up a bitmap in the
 * stream's format, asks whether a stream would take it, and only then creates the file, the stream
 * and, if wanted, a compressed stream in its place. Add compares a frame with that bitmap,
 * converts into it if the layout differs, and writes the pixels under the next sample number.
 * Failed results become exceptions in Check, and exceptions out of the guarded calls are replaced
 * in Guard. Close, the destructor and a failed Open all end in Release.
 */
#include "video/aviwriterimpl.h"

#include <kavrel/win/kernel.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/dibsection.h"
#include "core/text.h"
#include "video/errors.h"

namespace Kavrel {
namespace {

using namespace Win;
using GenICam::AutoLock;

// The names of the pixel types, for a refusal that names the type.
#define KAVREL_NAMED(type) \
    { type, #type }
// The text is made from the enumerator itself, so name and value cannot drift apart. A type that
// is not listed gets a general wording in GetTypeName.
constexpr struct {
    EPixelType type;
    const char* name;
} kTypeNames[] = {
    KAVREL_NAMED(PixelType_Undefined),
    KAVREL_NAMED(Mono1LsbPacked),
    KAVREL_NAMED(Mono2LsbPacked),
    KAVREL_NAMED(Mono4LsbPacked),
    KAVREL_NAMED(Mono8),
    KAVREL_NAMED(Mono8s),
    KAVREL_NAMED(Mono10),
    KAVREL_NAMED(Mono10Packed),
    KAVREL_NAMED(Mono10p),
    KAVREL_NAMED(Mono12),
    KAVREL_NAMED(Mono12Packed),
    KAVREL_NAMED(Mono12p),
    KAVREL_NAMED(Mono16),
    KAVREL_NAMED(BayerGR8),
    KAVREL_NAMED(BayerRG8),
    KAVREL_NAMED(BayerGB8),
    KAVREL_NAMED(BayerBG8),
    KAVREL_NAMED(BayerGR10),
    KAVREL_NAMED(BayerRG10),
    KAVREL_NAMED(BayerGB10),
    KAVREL_NAMED(BayerBG10),
    KAVREL_NAMED(BayerGR10p),
    KAVREL_NAMED(BayerRG10p),
    KAVREL_NAMED(BayerGB10p),
    KAVREL_NAMED(BayerBG10p),
    KAVREL_NAMED(BayerGR12),
    KAVREL_NAMED(BayerRG12),
    KAVREL_NAMED(BayerGB12),
    KAVREL_NAMED(BayerBG12),
    KAVREL_NAMED(BayerGR12Packed),
    KAVREL_NAMED(BayerRG12Packed),
    KAVREL_NAMED(BayerGB12Packed),
    KAVREL_NAMED(BayerBG12Packed),
    KAVREL_NAMED(BayerGR12p),
    KAVREL_NAMED(BayerRG12p),
    KAVREL_NAMED(BayerGB12p),
    KAVREL_NAMED(BayerBG12p),
    KAVREL_NAMED(BayerGR16),
    KAVREL_NAMED(BayerRG16),
    KAVREL_NAMED(BayerGB16),
    KAVREL_NAMED(BayerBG16),
    KAVREL_NAMED(RGB8),
    KAVREL_NAMED(BGR8),
    KAVREL_NAMED(RGBa8),
    KAVREL_NAMED(BGRa8),
    KAVREL_NAMED(RGB8_Planar),
    KAVREL_NAMED(RGB10),
    KAVREL_NAMED(BGR10),
    KAVREL_NAMED(RGB10V1Packed),
    KAVREL_NAMED(RGB10p32),
    KAVREL_NAMED(RGB10_Planar),
    KAVREL_NAMED(RGB12),
    KAVREL_NAMED(BGR12),
    KAVREL_NAMED(RGB12V1Packed),
    KAVREL_NAMED(RGB12_Planar),
    KAVREL_NAMED(RGB16),
    KAVREL_NAMED(RGB16_Planar),
    KAVREL_NAMED(YUV411_8_UYYVYY),
    KAVREL_NAMED(YUV422_8_UYVY),
    KAVREL_NAMED(YUV422_8),
    KAVREL_NAMED(YUV8_UYV),
    KAVREL_NAMED(YCbCr420_8_YY_CbCr_Semiplanar),
    KAVREL_NAMED(YCbCr422_8_YY_CbCr_Semiplanar),
    KAVREL_NAMED(YCbCr420_8_Planar),
    KAVREL_NAMED(YCbCr422_8_Planar),
    KAVREL_NAMED(YCbCr444_8_Planar),
};
#undef KAVREL_NAMED

const char* GetTypeName(EPixelType type) {
    const auto* entry = std::find_if(std::begin(kTypeNames), std::end(kTypeNames),
                                     [type](const auto& candidate) { return candidate.type == type; });
    return entry != std::end(kTypeNames) ? entry->name : "That code";
}

/// Why the last call of the file layer failed, as a sentence.
std::string DescribeLastError() {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_TOO_LARGE) {
        return AviError::kPastLimitText;
    }
    std::string text = ToUtf8(FormatMessageW(code).c_str());
    // Line breaks at the end would split the message that the text is put into. If nothing else is
    // left, the number stands in, so that code 5 gives "Error 5."
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text.empty() ? "Error " + std::to_string(code) + "." : text;
}

/// Throws the error unless the call succeeded, with the result in decimal and in hexadecimal and then its cause as its
/// last three arguments.
template <class... Arguments>
void Check(HRESULT result, const AviError::LoggedRuntimeError& error, const Arguments&... arguments) {
    if (result != AVIERR_OK) {
        LogAndThrow(error, arguments..., result, result, DescribeLastError());
    }
}

/// The printable characters of a FourCC, and "?" for the others.
std::string ToFourCcText(DWORD fourCc) {
    std::string text;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto code = static_cast<unsigned char>(fourCc >> shift);
        text += code >= 0x20 && code < 0x7F ? static_cast<char>(code) : '?';
    }
    return text;
}

// Shared by the query before the file exists and by the making of the compressed stream, so that a
// missing codec is reported alike in both. Callers rely on it not returning.
[[noreturn]] void RefuseCodec(HRESULT result, const char* fileName, const AVICOMPRESSOPTIONS& compression) {
    LogAndThrow(AviError::kCodecNotAvailable, fileName, result, result, ToFourCcText(compression.fccHandler));
}

/// Turns whatever the call throws into the error.
template <class Call>
HRESULT Guard(const AviError::FatalError& error, Call call) {
    try {
        return call();
    } catch (...) {
        // The text has to end in a full stop, which the log line leaves out. It is passed as an
        // argument and not as the format, so a percent sign in it would be printed as it stands.
        const int withoutFullStop = static_cast<int>(std::strlen(error.text)) - 1;
        kvlog::LogTrace(GetAviWriterLogCategory(), kvlog::LogLevel_Error, "%.*s", withoutFullStop, error.text);
        Throw(error);
    }
}

AVISTREAMINFOW MakeStreamInfo(const char* fileName, double framesPerSecond) {
    constexpr DWORD kScale = 10000;
    // Rates given in decimals lie a little above or below their steps as doubles.
    const double rate = std::round(std::abs(framesPerSecond) * kScale);
    // Written as a negated range so that NaN, for which every comparison is false, is refused too.
    // The conversion to DWORD below is defined only inside this range.
    if (!(rate >= 1 && rate <= std::numeric_limits<DWORD>::max())) {
        LogAndThrow(AviError::kRateNotSupported, fileName, framesPerSecond);
    }
    return {.dwScale = kScale, .dwRate = static_cast<DWORD>(rate)};
}

/// The options that the stream is compressed with, once the dialog has had its say; null for none.
const AVICOMPRESSOPTIONS* ChooseCompression(SAviCompressionOptions* options) {
    // Null stands for an uncompressed stream, so a dialog that is cancelled does not stop the
    // recording. The dialog writes its choice into the caller's structure, and the pointer
    // returned leads into that same structure, which must therefore last until Open is done with
    // it.
    if (options == nullptr) {
        return nullptr;
    }
    if (options->ShowDialog) {
        options->DialogAccepted = AVISaveOptions(options->ParentWindow, &options->CompressionOptions);
        if (!options->DialogAccepted) {
            return nullptr;
        }
    }
    return &options->CompressionOptions;
}

// The query and the later setting of the format both take their size from here, so they cover the
// same header and colours.
std::size_t GetFormatSize(const BITMAPINFO& format) {
    return sizeof format.bmiHeader + GetColorTableSize(&format.bmiHeader);
}

/// Refuses what the stream would refuse, with the error of the step that would refuse it once the file is there.
void QueryFormat(const char* fileName, const AVICOMPRESSOPTIONS* compression, const BITMAPINFO& format) {
    const HRESULT result = AVIQueryFormat(compression, &format, GetFormatSize(format));
    if (result == AVIERR_NOCOMPRESSOR) {
        RefuseCodec(result, fileName, *compression);
    }
    Check(result, AviError::kFormatFailed, fileName);
}

std::uint32_t GetKeyFrameInterval(const SAviCompressionOptions* options) {
    const std::int64_t interval = options != nullptr ? options->KeyFrameInterval : 1;
    // Widening to 64 bits first lets abs take even the lowest 32-bit value. An interval of -5
    // counts as 5, and 0 counts as 1, which also keeps the remainder in IsKeyFrame from dividing
    // by zero.
    return std::max(static_cast<std::uint32_t>(std::abs(interval)), 1U);
}

}  // namespace

// Close throws if the file could not be completed, and an exception that left a destructor would
// end the process. A caller who needs to know of such a failure has to call Close before.
CAviWriterImpl::~CAviWriterImpl() {
    try {
        Close();
    } catch (const GenICam::RuntimeException&) {
        // Close has logged it.
    }
}

void CAviWriterImpl::Open(const char* fileName, double framesPerSecond, const SImageFormat& format,
                          SAviCompressionOptions* options) {
    const AutoLock lock(m_lock);
    if (fileName == nullptr) {
        LogAndThrow(AviError::kNullFileName);
    }
    if (m_file) {
        LogAndThrow(AviError::kAlreadyOpen);
    }
    // The two checks above stay outside the block, because its handler releases everything: a
    // second Open must not end the recording that is running.
    try {
        m_bytesWritten = 0;
        // The bitmap would refuse it too, but without saying why.
        if (format.width == 0 || format.height == 0) {
            LogAndThrow(AviError::kNoPixels, fileName, format.width, format.height);
        }
        PrepareFrame(format);
        // All that the stream can refuse comes before the file, so that it does not cost an earlier recording of that
        // name.
        const AVISTREAMINFOW info = MakeStreamInfo(fileName, framesPerSecond);
        const AVICOMPRESSOPTIONS* compression = ChooseCompression(options);
        // Reads the frame, so PrepareFrame has to come first. The same copy is used for the query
        // and for the stream.
        const BITMAPINFO streamFormat = MakeFormat();
        QueryFormat(fileName, compression, streamFormat);
        CreateFile(fileName);
        CreateStream(fileName, info);
        // Compress puts another stream into m_stream, so it has to run before the format is set on
        // the stream that Add will write to.
        if (compression != nullptr) {
            Compress(fileName, *compression);
        }
        SetFormat(fileName, streamFormat);
    } catch (...) {
        // The result is dropped on purpose, so that the caller gets the error that stopped Open
        // and not one from the cleanup.
        Release();
        throw;
    }
    // Numbers begin at 1, and the count of added images is the difference: after three frames the
    // next number is 4, and 4 - 1 gives 3. Close leaves the number alone, so the count can still
    // be read afterwards.
    m_nextSample = kFirstSample;
    m_keyFrameInterval = GetKeyFrameInterval(options);
}

void CAviWriterImpl::PrepareFrame(const SImageFormat& format) {
    if (!m_frame.IsSupportedPixelType(format.pixelType)) {
        Throw(AviError::kStreamPixelType, format.pixelType, GetTypeName(format.pixelType));
    }
    m_frame.Reset(format.pixelType, format.width, format.height, format.orientation);
    m_converter.OutputPixelFormat = format.pixelType;
    m_converter.OutputOrientation =
        format.orientation == ImageOrientation_BottomUp ? OutputOrientation_BottomUp : OutputOrientation_TopDown;
    m_converter.InconvertibleEdgeHandling = InconvertibleEdgeHandling_Extend;
    // Has to follow Reset, which settles the padding. Bitmap lines are filled up to a multiple of
    // 4 bytes, so a Mono8 line of 10 pixels gets 2 more. Converted lines then fall exactly on the
    // bitmap's lines.
    m_converter.OutputPaddingX = static_cast<std::int64_t>(m_frame.GetPaddingX());
}

void CAviWriterImpl::CreateFile(const char* fileName) {
    PAVIFILE file = nullptr;
    const HRESULT result = AVIFileOpenW(&file, ToWideName(fileName).c_str());
    // Tested before the general check, which would report it as a file that could not be created.
    if (result == HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION)) {
        LogAndThrow(AviError::kFileBeingRecorded, fileName);
    }
    Check(result, AviError::kFileNotCreated, fileName);
    m_file.reset(file);
}

void CAviWriterImpl::CreateStream(const char* fileName, const AVISTREAMINFOW& info) {
    PAVISTREAM stream = nullptr;
    Check(AVIFileCreateStreamW(m_file.get(), &stream, &info), AviError::kStreamNotCreated, fileName);
    m_stream.reset(stream);
}

BITMAPINFO CAviWriterImpl::MakeFormat() const {
    BITMAPINFO format = CopyBitmapInfo(m_frame);
    // GDI reports a positive height for either line order.
    if (m_frame.GetOrientation() != ImageOrientation_BottomUp) {
        // In a bitmap header a negative height means that the top line comes first, so 480 lines
        // become -480.
        format.bmiHeader.biHeight = -format.bmiHeader.biHeight;
    }
    return format;
}

void CAviWriterImpl::Compress(const char* fileName, const AVICOMPRESSOPTIONS& compression) {
    PAVISTREAM compressed = nullptr;
    const HRESULT result = Guard(AviError::kCompressionFatal,
                                 [&] { return AVIMakeCompressedStream(&compressed, m_stream.get(), &compression); });
    if (result == AVIERR_NOCOMPRESSOR) {
        RefuseCodec(result, fileName, compression);
    }
    Check(result, AviError::kCompressionFailed, fileName);
    // The reference to the plain stream is given up here. From now on SetFormat and Add reach the
    // codec through m_stream without having to know whether there is one.
    m_stream.reset(compressed);
}

void CAviWriterImpl::SetFormat(const char* fileName, const BITMAPINFO& format) {
    const HRESULT result = Guard(AviError::kFormatFatal,
                                 [&] { return AVIStreamSetFormat(m_stream.get(), &format, GetFormatSize(format)); });
    Check(result, AviError::kFormatFailed, fileName);
}

bool CAviWriterImpl::IsOpen() {
    const AutoLock lock(m_lock);
    return m_file != nullptr;
}

void CAviWriterImpl::Close() {
    const AutoLock lock(m_lock);
    // The headers take no new room, so a full disk costs only the index.
    Check(Release(), AviError::kIndexNotWritten);
}

// The stream goes before the file it belongs to. The file is taken out of its pointer and released
// by hand, because the deleter would lose the result that tells whether it was completed. With
// nothing open this succeeds, so closing twice does no harm. Callers hold the lock.
HRESULT CAviWriterImpl::Release() {
    m_stream.reset();
    m_frame.Release();
    return m_file ? AVIFileRelease(m_file.release()) : AVIERR_OK;
}

void CAviWriterImpl::Add(const SImageView& source, EKeyFrameSelection keyFrameSelection) {
    const AutoLock lock(m_lock);
    CheckFrame(source);
    const void* pixels = GetPixelsInStreamFormat(source);
    // Has to be decided before the next line, since IsKeyFrame looks at m_nextSample as the number
    // of the frame about to be written.
    const DWORD flags = IsKeyFrame(keyFrameSelection) ? AVIIF_KEYFRAME : 0;
    // The number is used up before the write, so a frame whose write fails is counted as well.
    const DWORD sample = m_nextSample++;

    DWORD bytes = 0;
    const HRESULT result = Guard(AviError::kWriteFatal, [&] {
        return AVIStreamWrite(m_stream.get(), sample, pixels, m_frame.GetImageSize(), flags, &bytes);
    });
    // Added before the check, so that bytes reported by a failed write are counted too.
    m_bytesWritten += bytes;
    Check(result, AviError::kWriteFailed);
}

// Type, padding and line order may differ, as conversion takes care of them. Width and height may
// not, because the converted picture goes into a bitmap whose size was fixed by Open.
void CAviWriterImpl::CheckFrame(const SImageView& source) const {
    if (!m_file) {
        LogAndThrow(AviError::kNotOpen);
    }
    if (source.buffer == nullptr) {
        LogAndThrow(AviError::kNullBuffer);
    }
    if (source.format.width != m_frame.GetWidth()) {
        LogAndThrow(AviError::kWrongWidth, source.format.width, m_frame.GetWidth());
    }
    if (source.format.height != m_frame.GetHeight()) {
        LogAndThrow(AviError::kWrongHeight, source.format.height, m_frame.GetHeight());
    }
}

// Returns either the caller's buffer or that of m_frame, which the next conversion overwrites, so
// the result is good only while Add holds the lock.
const void* CAviWriterImpl::GetPixelsInStreamFormat(const SImageView& source) {
    const SImageFormat& format = source.format;
    if (!CanAddWithoutConversion(format)) {
        m_converter.Convert(m_frame, source.buffer, source.size, format.pixelType, format.width, format.height,
                            format.paddingX, format.orientation);
        return m_frame.GetBuffer();
    }
    // The write takes the bitmap's full size from the buffer, whatever the buffer's own size. Four
    // Mono8 lines of 10 pixels need 4 * 12 = 48 bytes, so 46, without the last line's padding, are
    // refused. A larger buffer passes, and its rest is ignored.
    if (source.size < m_frame.GetImageSize()) {
        LogAndThrow(AviError::kBufferTooSmall, source.size, m_frame.GetImageSize());
    }
    return source.buffer;
}

// An interval of 1 makes every frame a key frame, whatever the selection. With 5, automatic
// selection marks samples 5, 10, 15 and so on, and a frame asked for as a key frame in between
// does not shift them.
bool CAviWriterImpl::IsKeyFrame(EKeyFrameSelection selection) const {
    return selection == KeyFrameSelection_KeyFrame || m_keyFrameInterval == 1 ||
           (selection == KeyFrameSelection_Auto && m_nextSample % m_keyFrameInterval == 0);
}

bool CAviWriterImpl::CanAddWithoutConversion(const SImageFormat& format) {
    // Add already holds the lock when it gets here, so the lock must allow the same thread to take
    // it again.
    const AutoLock lock(m_lock);
    return m_file && format.width == m_frame.GetWidth() && format.height == m_frame.GetHeight() &&
           m_converter.ImageHasDestinationFormat(format.pixelType, format.paddingX, format.orientation);
}

}  // namespace Kavrel
