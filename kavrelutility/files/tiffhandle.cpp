#include "files/tiffhandle.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string_view>

#include "core/text.h"

namespace Kavrel {
namespace {

constexpr int kHandled = 1;

/// Some codecs allocate a whole unpacked strip on the word of the file's tags.
constexpr std::size_t kMaxCodecBuffer = std::size_t{1} << 30;

/// Keeps the message instead of printing it.
int KeepError(TIFF*, void* message, const char*, const char* format, va_list arguments) {
    auto& text = *static_cast<CTiffHandle::Message*>(message);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    return kHandled;
}

/// libjpeg only warns of a damaged strip, and goes on with grey.
int NoteDamage(TIFF*, void* damaged, const char* module, const char*, va_list) {
    if (module != nullptr && std::string_view(module) == "JPEGLib") {
        *static_cast<bool*>(damaged) = true;
    }
    return kHandled;
}

/// What a file is that libtiff cannot open: one that begins as a TIFF does is damaged.
ELoadResult ClassifyUnopened(int descriptor) {
    using namespace std::string_view_literals;
    constexpr std::string_view kSignatures[] = {"II*\0"sv, "MM\0*"sv, "II+\0"sv, "MM\0+"sv};
    char start[4];
    const ssize_t count = pread(descriptor, start, sizeof start, 0);
    if (count < 0) {
        return ELoadResult::Unreadable;
    }
    const std::string_view read(start, static_cast<std::size_t>(count));
    return std::find(std::begin(kSignatures), std::end(kSignatures), read) != std::end(kSignatures)
               ? ELoadResult::Damaged
               : ELoadResult::OtherFormat;
}

}  // namespace

CTiffHandle::CTiffHandle(const char* name, Win::CFile::EMode mode) : m_file(ToWideName(name).c_str(), mode) {
    if (!m_file.IsOpen()) {
        NoteWriteFailure();
        return;
    }
    const std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                                   TIFFOpenOptionsFree);
    if (!options) {
        throw std::bad_alloc();
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), KeepError, &m_libraryError);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), NoteDamage, &m_damaged);
    const bool reading = mode == Win::CFile::EMode::Read;
    if (reading) {
        TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(GetFileSize() + kMaxCodecBuffer));
    }
    // "m" reads without mapping: a mapped file that shrinks, or whose disk fails, would end the process.
    m_tiff.reset(TIFFFdOpenExt(m_file.GetDescriptor(), name, reading ? "rm" : "wb", options.get()));
    if (!m_tiff && reading) {
        m_openFailure = ClassifyUnopened(m_file.GetDescriptor());
    } else if (!m_tiff) {
        NoteWriteFailure();
    }
}

bool CTiffHandle::ReadLine(std::uint32_t y, void* line) {
    return TIFFReadScanline(Get(), line, y, 0) != -1 && !m_damaged;
}

bool CTiffHandle::WriteLine(std::uint32_t y, void* line) {
    errno = 0;
    if (TIFFWriteScanline(Get(), line, y, 0) == -1) {
        NoteWriteFailure();
        return false;
    }
    return true;
}

bool CTiffHandle::Close() {
    errno = 0;
    const bool flushed = TIFFFlush(Get()) != 0;
    if (!flushed) {
        NoteWriteFailure();
    }
    m_tiff.reset();
    errno = 0;
    const bool closed = m_file.Close();
    if (flushed && !closed) {
        NoteWriteFailure();
    }
    return flushed && closed;
}

void CTiffHandle::NoteWriteFailure() {
    m_systemError = errno;
}

std::string CTiffHandle::GetWriteFailure() const {
    return m_systemError == 0 && m_libraryError[0] != '\0' ? m_libraryError.data() : GetWriteErrorText(m_systemError);
}

}  // namespace Kavrel
