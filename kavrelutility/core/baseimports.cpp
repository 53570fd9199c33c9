// This library's private forwarders to KavrelBase. The first one that is called loads it.

#include <kavrel/base/entrypoints.h>
#include <kavrel/win/delayload.h>

#include "core/errors.h"

namespace Kavrel {
namespace {

const SBaseEntryPoints& LoadBase() {
    const void* entryPoints = Win::DelayLoad({KAVREL_BASE_FILE_NAME, kBaseEntryPointsName});
    if (entryPoints == nullptr) {
        Throw(CoreError::kLibraryMissing, KAVREL_BASE_FILE_NAME);
    }
    // The export arrives untyped, so both libraries must agree on the layout of
    // `SBaseEntryPoints`.
    return *static_cast<const SBaseEntryPoints*>(entryPoints);
}

const SBaseEntryPoints& Base() {
    // Initialised once, even if several threads arrive together. If `LoadBase` throws, the static
    // stays uninitialised and the next call tries to load again.
    static const SBaseEntryPoints& base = LoadBase();
    return base;
}

}  // namespace

// Like the other forwarders that are not noexcept, this one lets the error from `LoadBase` reach
// its caller.
std::uint32_t BitPerPixel(EPixelType type) {
    return Base().bitPerPixel(type);
}

std::uint32_t BitDepth(EPixelType type) {
    return Base().bitDepth(type);
}

std::uint32_t SamplesPerPixel(EPixelType type) {
    return Base().samplesPerPixel(type);
}

bool ComputeStride(std::size_t& stride, EPixelType type, std::uint32_t width, std::size_t paddingX) {
    return Base().computeStride(stride, type, width, paddingX);
}

std::size_t ComputeBufferSize(EPixelType type, std::uint32_t width, std::uint32_t height, std::size_t paddingX) {
    return Base().computeBufferSize(type, width, height, paddingX);
}

std::size_t ComputePaddingX(std::size_t stride, EPixelType type, std::uint32_t width) {
    return Base().computePaddingX(stride, type, width);
}

const char* getKavrelFolderPath(eFolderType type) {
    return Base().getFolderPath(type);
}

// Destructors log, so these two swallow a failure to load.

std::uint32_t kvlog::LogGetCatID(const char* name) noexcept {
    // The function is noexcept, so an exception that left it would end the program.
    try {
        return Base().logGetCatID(name);
    } catch (const std::exception&) {
        return 0;
    }
}

bool kvlog::LogTrace(std::uint32_t category, ELogLevel level, const char* format, ...) noexcept {
    try {
        // The entry point is fetched before `va_start`. If loading throws, no argument list is
        // open that would still need its `va_end`.
        const auto logTraceV = Base().logTraceV;
        std::va_list arguments;
        va_start(arguments, format);
        const bool delivered = logTraceV(category, level, format, arguments);
        va_end(arguments);
        return delivered;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Kavrel
