// libav without linking it: the three libraries are loaded at run time, all or nothing.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

#include <memory>

#include "video/dynamiclibrary.h"

// clang-format off
/// Every entry point, with the library that holds it.
#define KAVREL_LIBAV_FUNCTIONS(X)               \
    X(avcodec, avcodec_find_encoder)            \
    X(avcodec, avcodec_alloc_context3)          \
    X(avcodec, avcodec_open2)                   \
    X(avcodec, avcodec_is_open)                 \
    X(avcodec, avcodec_parameters_from_context) \
    X(avcodec, avcodec_send_frame)              \
    X(avcodec, avcodec_receive_packet)          \
    X(avcodec, avcodec_free_context)            \
    X(avcodec, av_packet_alloc)                 \
    X(avcodec, av_packet_rescale_ts)            \
    X(avcodec, av_packet_free)                  \
    X(avutil, av_d2q)                           \
    X(avutil, av_image_check_size)              \
    X(avutil, av_frame_alloc)                   \
    X(avutil, av_frame_get_buffer)              \
    X(avutil, av_frame_make_writable)           \
    X(avutil, av_frame_free)                    \
    X(avutil, av_free)                          \
    X(avutil, av_strerror)                      \
    X(avformat, av_guess_format)                \
    X(avformat, avformat_alloc_context)         \
    X(avformat, avformat_new_stream)            \
    X(avformat, avformat_write_header)          \
    X(avformat, av_write_frame)                 \
    X(avformat, av_write_trailer)               \
    X(avformat, avformat_free_context)          \
    X(avformat, avio_open2)                     \
    X(avformat, avio_size)                      \
    X(avformat, avio_close)
// clang-format on

namespace Kavrel {

struct SLibavFunctions {
// NOLINTNEXTLINE(bugprone-macro-parentheses): a declaration
#define KAVREL_DECLARE(library, name) decltype(&::name) name = nullptr;
    KAVREL_LIBAV_FUNCTIONS(KAVREL_DECLARE)
#undef KAVREL_DECLARE
};

/// Either all the functions are set, or none is.
class LibavAdapter : public SLibavFunctions {
public:
    virtual ~LibavAdapter() = default;

    /// Loads the major versions that this library was built for, in place of any loaded before. The folder is UTF-8.
    bool Load(const char* folder) noexcept;
    bool IsLoaded() const { return m_libraries != nullptr; }
    void ResetFunctions() { static_cast<SLibavFunctions&>(*this) = {}; }

    // These may be called while nothing is loaded. They then do nothing, and the two with a result answer -1.
    /// Also frees the context.
    int CloseCodec(AVCodecContext* context) const;
    void FreePacket(AVPacket* packet) const;
    void FreeFrame(AVFrame** frame) const;
    int CloseIo(AVIOContext* io) const;
    void FreeFormatContext(AVFormatContext* context) const;

private:
    struct SLibraries {
        DynamicLibrary avutil;
        DynamicLibrary avcodec;
        DynamicLibrary avformat;

        bool Load(const std::string& folder);
    };

    bool ResolveFunctions(SLibraries& libraries);

    std::unique_ptr<SLibraries> m_libraries;
};

}  // namespace Kavrel
