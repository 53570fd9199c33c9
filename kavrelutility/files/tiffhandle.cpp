#include "files/tiffhandle.h"

#include <new>
#include <string_view>

#include "core/text.h"

namespace Kavrel {
namespace {

constexpr int kHandled = 1;

/// Some codecs allocate a whole unpacked strip on the word of the file's tags.
constexpr std::size_t kMaxCodecBuffer = std::size_t{1} << 30;

int IgnoreError(TIFF*, void*, const char*, const char*, va_list) {
    return kHandled;
}

/// libjpeg only warns of a damaged strip, and goes on with grey.
int NoteDamage(TIFF*, void* damaged, const char* module, const char*, va_list) {
    if (module != nullptr && std::string_view(module) == "JPEGLib") {
        *static_cast<bool*>(damaged) = true;
    }
    return kHandled;
}

}  // namespace

CTiffHandle::CTiffHandle(const char* name, Win::CFile::EMode mode) : m_file(ToWideName(name).c_str(), mode) {
    if (!m_file.IsOpen()) {
        return;
    }
    const std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                                   TIFFOpenOptionsFree);
    if (!options) {
        throw std::bad_alloc();
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), IgnoreError, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), NoteDamage, &m_damaged);
    const bool reading = mode == Win::CFile::EMode::Read;
    if (reading) {
        TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(GetFileSize() + kMaxCodecBuffer));
    }
    // "m" reads without mapping: a mapped file that shrinks, or whose disk fails, would end the process.
    m_tiff.reset(TIFFFdOpenExt(m_file.GetDescriptor(), name, reading ? "rm" : "wb", options.get()));
}

bool CTiffHandle::ReadLine(std::uint32_t y, void* line) {
    return TIFFReadScanline(Get(), line, y, 0) != -1 && !m_damaged;
}

bool CTiffHandle::Close() {
    const bool flushed = TIFFFlush(Get()) != 0;
    m_tiff.reset();
    return m_file.Close() && flushed;
}

}  // namespace Kavrel
