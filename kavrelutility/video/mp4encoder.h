// One MP4 recording: libav's encoder, its muxer and the file.
#pragma once

#include <kavrel/win/descriptor.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "video/libavadapter.h"

namespace Kavrel {

struct SEncoderSettings {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double framesPerSecond = 0;
    std::int32_t bitRate = 0;
    std::int32_t threadCount = 0;
};

/// Throws the video writer's errors. Destroying it releases everything, but only Finish makes the file playable.
class CMp4Encoder {
public:
    static constexpr AVPixelFormat kPixelFormat = AV_PIX_FMT_YUV420P;

    /// Opens the file and writes its header. The adapter is loaded, and outlives this object.
    CMp4Encoder(const LibavAdapter& libav, const SEncoderSettings& settings, const std::string& fileName);

    const SEncoderSettings& GetSettings() const { return m_settings; }
    std::int64_t GetFileSize() const;

    /// Takes a full-range, top-down YCbCr420_8_Planar frame without padding. Its packet may come many frames later.
    void SendFrame(const std::uint8_t* planes);
    /// No frame follows, so the encoder gives up the packets that it holds back.
    void SendEnd();
    /// Moves one packet from the encoder to the file. False if none is ready.
    bool WritePacket();
    /// Writes the trailer and closes the file. Why either failed, or nothing. Nothing else may be called afterwards.
    std::optional<std::string> Finish();

private:
    struct SRelease {
        const LibavAdapter* libav;

        void operator()(AVFormatContext* muxer) const { libav->FreeFormatContext(muxer); }
        void operator()(AVCodecContext* codec) const { libav->CloseCodec(codec); }
        void operator()(AVIOContext* file) const { libav->CloseIo(file); }
        void operator()(AVFrame* frame) const { libav->FreeFrame(&frame); }
        void operator()(AVPacket* packet) const { libav->FreePacket(packet); }
    };

    template <class Object>
    using Owned = std::unique_ptr<Object, SRelease>;

    void CreateMuxer();
    void CreateStream();
    void OpenCodec();
    bool CanEncodeSize() const;
    void OpenFile(const std::string& fileName);
    void WriteHeader();

    bool PrepareFrame();
    void FillFrame(const std::uint8_t* planes);
    void Send(const AVFrame* frame);

    const LibavAdapter& m_libav;
    const SEncoderSettings m_settings;
    /// Keeps other writers out of the file until libav has closed it.
    Win::CDescriptor m_holder;
    Owned<AVIOContext> m_file{nullptr, {&m_libav}};
    Owned<AVFormatContext> m_muxer{nullptr, {&m_libav}};
    Owned<AVCodecContext> m_codec{nullptr, {&m_libav}};
    Owned<AVFrame> m_frame{nullptr, {&m_libav}};
    Owned<AVPacket> m_packet{nullptr, {&m_libav}};
    /// Belongs to the muxer.
    AVStream* m_stream = nullptr;
    std::int64_t m_framesSent = 0;
    std::int64_t m_packetsWritten = 0;
};

}  // namespace Kavrel
