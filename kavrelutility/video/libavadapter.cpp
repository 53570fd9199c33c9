/*
 * Loads libav's three libraries from one folder and fills the inherited function pointers from
 * them. Load first drops the earlier set, then builds a new one aside and keeps it only if every
 * library and function is found. The release methods check their pointer first, so owners can call
 * them while nothing is loaded.
 */
#include "video/libavadapter.h"

#include <exception>
#include <utility>

#include "video/log.h"

namespace Kavrel {
namespace {

// Negative like libav's own errors, so a check for a result below 0, as in CMp4Encoder::Finish,
// catches it.
constexpr int kNotLoaded = -1;

// The pointer's declared type sets the cast. A missing symbol leaves it null.
template <class Function>
bool Resolve(DynamicLibrary& library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(library.GetSymbol(name));
    return function != nullptr;
}

}  // namespace

// Stops at the first failure. With a major version of 58 the file is "libavutil.so.58".
bool LibavAdapter::SLibraries::Load(const std::string& folder) {
    // Each needs those before it. Once they are loaded, the system does not look for them in its own folders.
    return avutil.Load((folder + "/libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)).c_str()) &&
           avcodec.Load((folder + "/libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)).c_str()) &&
           avformat.Load((folder + "/libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)).c_str());
}

bool LibavAdapter::Load(const char* folder) noexcept {
    ResetFunctions();
    m_libraries.reset();
    try {
        kvlog::LogTrace(GetLibavAdapterLogCategory(), kvlog::LogLevel_Info, "Loading libav libraries %s", folder);
        auto libraries = std::make_unique<SLibraries>();
        if (libraries->Load(folder) && ResolveFunctions(*libraries)) {
            m_libraries = std::move(libraries);
        }
    } catch (const std::exception&) {
        // An exception can leave pointers into libraries that unwinding has just destroyed.
        ResetFunctions();
    }
    return IsLoaded();
}

bool LibavAdapter::ResolveFunctions(SLibraries& libraries) {
    bool complete = true;
// Unlike &&, &= still tries the remaining names after a miss.
#define KAVREL_RESOLVE(library, name) complete &= Resolve(libraries.library, #name, name);
    KAVREL_LIBAV_FUNCTIONS(KAVREL_RESOLVE)
#undef KAVREL_RESOLVE
    if (!complete) {
        kvlog::LogTrace(GetLibavAdapterLogCategory(), kvlog::LogLevel_Error, "Error loading one or more functions");
        ResetFunctions();
    }
    return complete;
}

int LibavAdapter::CloseCodec(AVCodecContext* context) const {
    if (avcodec_free_context == nullptr) {
        return kNotLoaded;
    }
    // Clears only the local copy; the caller's pointer dangles afterwards.
    avcodec_free_context(&context);
    return 0;
}

void LibavAdapter::FreePacket(AVPacket* packet) const {
    if (av_packet_free != nullptr) {
        av_packet_free(&packet);
    }
}

void LibavAdapter::FreeFrame(AVFrame** frame) const {
    if (av_frame_free != nullptr) {
        // Here the caller's own pointer becomes null.
        av_frame_free(frame);
    }
}

int LibavAdapter::CloseIo(AVIOContext* io) const {
    return avio_close != nullptr ? avio_close(io) : kNotLoaded;
}

void LibavAdapter::FreeFormatContext(AVFormatContext* context) const {
    if (avformat_free_context != nullptr) {
        avformat_free_context(context);
    }
}

}  // namespace Kavrel
