#include "video/mp4encoder.h"

#include <kavrel/internal/pixeltypeprivate.h>

#include <kavrel/win/kernel.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/text.h"
#include "video/errors.h"
#include "video/log.h"
#include "video/videolevels.h"

namespace Kavrel {
namespace {

/// For both terms of the frame rate. Every MP4 codec can store it, and it holds 30000 / 1001 exactly.
constexpr int kMaxRateTerm = 65535;

/// Where the descriptors of the process have names, by which libav opens the file.
constexpr char kDescriptorFolder[] = "/proc/self/fd";

/// Why the system refused to open the file. The name that it gave is read again, but only to tell a pipe.
std::string DescribeOpenFailure(int error, const std::string& fileName) {
    struct stat status {};
    if (error == ENXIO && stat(fileName.c_str(), &status) == 0 && S_ISFIFO(status.st_mode)) {
        return "Nobody reads the pipe";
    }
    // Only a name that another file took meanwhile, every time it was tried, leaves no error.
    return error != 0 ? std::generic_category().message(error) : "Another file took its name while it was opened";
}

std::string DescribeLibavError(const LibavAdapter& libav, int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    libav.av_strerror(error, text, sizeof text);
    return text;
}

/// Added to the level of a message, it puts that below every threshold. libav's own threshold is the application's.
constexpr int kSilence = 2 * AV_LOG_MAX_OFFSET;

}  // namespace

CMp4Encoder::CMp4Encoder(const LibavAdapter& libav, const SEncoderSettings& settings, const std::string& fileName)
    : m_libav(libav), m_settings(settings) {
    CreateMuxer();
    CreateStream();
    OpenCodec();
    OpenFile(fileName);
    WriteHeader();
}

void CMp4Encoder::CreateMuxer() {
    const AVOutputFormat* format = m_libav.av_guess_format(nullptr, "video.mp4", nullptr);
    if (format == nullptr || format->video_codec == AV_CODEC_ID_NONE || (format->flags & AVFMT_NOFILE) != 0) {
        LogAndThrow(VideoError::kNoOutputFormat);
    }
    m_muxer.reset(m_libav.avformat_alloc_context());
    m_packet.reset(m_libav.av_packet_alloc());
    if (!m_muxer || !m_packet) {
        LogAndThrow(VideoError::kNoMemoryForMuxer);
    }
    m_muxer->oformat = format;
    // So that the file's size is up to date, and a full disk shows at the packet that meets it.
    m_muxer->flush_packets = 1;
}

void CMp4Encoder::CreateStream() {
    const AVCodecID id = m_muxer->oformat->video_codec;
    const AVCodec* encoder = m_libav.avcodec_find_encoder(id);
    if (encoder == nullptr) {
        LogAndThrow(VideoError::kNoEncoder, id);
    }
    m_stream = m_libav.avformat_new_stream(m_muxer.get(), encoder);
    m_codec.reset(m_libav.avcodec_alloc_context3(encoder));
    if (m_stream == nullptr || !m_codec) {
        LogAndThrow(VideoError::kStreamNotCreated);
    }
}

void CMp4Encoder::OpenCodec() {
    m_codec->log_level_offset = kSilence;
    m_codec->thread_count = m_settings.threadCount;
    m_codec->bit_rate = std::max<std::int64_t>(m_codec->bit_rate, m_settings.bitRate);
    m_codec->width = static_cast<int>(m_settings.width);
    m_codec->height = static_cast<int>(m_settings.height);
    m_codec->time_base = av_inv_q(m_libav.av_d2q(m_settings.framesPerSecond, kMaxRateTerm));
    m_codec->pix_fmt = kPixelFormat;
    m_stream->time_base = m_codec->time_base;
    if ((m_muxer->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    // x264 would refuse it aloud, and leak.
    if (m_codec->codec_id == AV_CODEC_ID_H264 && (m_settings.width % 2 != 0 || m_settings.height % 2 != 0)) {
        LogAndThrow(VideoError::kOddSize, m_settings.width, m_settings.height);
    }
    if (!CanEncodeSize()) {
        LogAndThrow(VideoError::kSizeNotEncoded, m_settings.width, m_settings.height);
    }
    int result = m_libav.avcodec_open2(m_codec.get(), nullptr, nullptr);
    if (result >= 0) {
        result = m_libav.avcodec_parameters_from_context(m_stream->codecpar, m_codec.get());
    }
    if (result < 0) {
        LogAndThrow(VideoError::kCodecNotOpened, DescribeLibavError(m_libav, result));
    }
}

/// The codec would refuse by itself, but aloud.
bool CMp4Encoder::CanEncodeSize() const {
    return m_libav.av_image_check_size(m_settings.width, m_settings.height, kSilence, nullptr) >= 0;
}

void CMp4Encoder::OpenFile(const std::string& fileName) {
    // Before the file is emptied, so that the refusal leaves an earlier one whole.
    std::error_code missing;
    if (!std::filesystem::is_directory(kDescriptorFolder, missing)) {
        LogAndThrow(VideoError::kNoDescriptorFolder);
    }
    // Held for the whole recording, so that no other writer empties it. libav opens that very file again by its
    // descriptor, and so never takes the name for a URL, such as "tcp://host" or "pipe:1".
    const std::u16string name = ToWideName(fileName.c_str());
    errno = 0;
    m_holder = Win::CDescriptor::CreateUnshared(name.c_str());
    const int error = errno;
    if (!m_holder.IsOpen()) {
        if (Win::GetLastError() == Win::ERROR_SHARING_VIOLATION) {
            LogAndThrow(VideoError::kFileBeingRecorded);
        }
        LogAndThrow(VideoError::kFileNotOpened, DescribeOpenFailure(error, fileName));
    }
    const std::string url = "file:" + std::string(kDescriptorFolder) + "/" + std::to_string(m_holder.Get());
    if (const int result = m_libav.avio_open2(&m_muxer->pb, url.c_str(), AVIO_FLAG_WRITE, nullptr, nullptr);
        result < 0) {
        LogAndThrow(VideoError::kFileNotOpened, DescribeLibavError(m_libav, result));
    }
    m_file.reset(m_muxer->pb);
}

void CMp4Encoder::WriteHeader() {
    // The muxer would refuse a pipe by itself, but aloud.
    if (m_file->seekable == 0) {
        LogAndThrow(VideoError::kHeaderNotWritten, "An MP4 file cannot go to a pipe");
    }
    int result = m_libav.avformat_write_header(m_muxer.get(), nullptr);
    // The muxer does not report a header that failed to reach the disk.
    if (result >= 0 && m_file->error < 0) {
        result = m_file->error;
    }
    if (result < 0) {
        LogAndThrow(VideoError::kHeaderNotWritten, DescribeLibavError(m_libav, result));
    }
}

std::int64_t CMp4Encoder::GetFileSize() const {
    return m_libav.avio_size(m_file.get());
}

void CMp4Encoder::SendFrame(const std::uint8_t* planes) {
    if (!PrepareFrame()) {
        m_frame.reset();
        LogAndThrow(VideoError::kNoMemoryForFrame, m_packetsWritten);
    }
    FillFrame(planes);
    m_frame->pts = m_framesSent;
    Send(m_frame.get());
    ++m_framesSent;
}

void CMp4Encoder::SendEnd() {
    Send(nullptr);
}

/// One frame serves the whole recording. It gets new memory only while the encoder still refers to the old.
bool CMp4Encoder::PrepareFrame() {
    if (m_frame) {
        return m_libav.av_frame_make_writable(m_frame.get()) >= 0;
    }
    m_frame.reset(m_libav.av_frame_alloc());
    if (!m_frame) {
        return false;
    }
    m_frame->width = m_codec->width;
    m_frame->height = m_codec->height;
    m_frame->format = m_codec->pix_fmt;
    return m_libav.av_frame_get_buffer(m_frame.get(), 0) >= 0;
}

void CMp4Encoder::FillFrame(const std::uint8_t* planes) {
    const SBufferGeometry geometry = ComputeGeometry(YCbCr420_8_Planar, m_settings.width, m_settings.height, 0);
    for (std::size_t index = 0; index < geometry.planeCount; ++index) {
        const SPlaneGeometry& plane = geometry.planes[index];
        const auto mapLine = index == 0 ? MapLumaToVideoLevels : MapChromaToVideoLevels;
        for (std::size_t y = 0; y < plane.height; ++y) {
            mapLine(m_frame->data[index] + y * m_frame->linesize[index], planes + plane.offset + y * plane.stride,
                    plane.lineBytes);
        }
    }
}

void CMp4Encoder::Send(const AVFrame* frame) {
    if (m_libav.avcodec_send_frame(m_codec.get(), frame) < 0) {
        LogAndThrow(VideoError::kEncodingFailed, m_packetsWritten);
    }
}

bool CMp4Encoder::WritePacket() {
    const int result = m_libav.avcodec_receive_packet(m_codec.get(), m_packet.get());
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
        return false;
    }
    if (result < 0) {
        LogAndThrow(VideoError::kEncodingFailed, m_packetsWritten);
    }
    // The muxer takes a frame's duration from the start of the next, and the last frame has none.
    m_packet->duration = 1;
    m_libav.av_packet_rescale_ts(m_packet.get(), m_codec->time_base, m_stream->time_base);
    if (const int written = m_libav.av_write_frame(m_muxer.get(), m_packet.get()); written < 0) {
        Throw(VideoError::kWriteFailed, DescribeLibavError(m_libav, written));
    }
    ++m_packetsWritten;
    return true;
}

std::optional<std::string> CMp4Encoder::Finish() {
    const int trailer = m_libav.av_write_trailer(m_muxer.get());
    m_muxer->pb = nullptr;
    const int closed = m_libav.CloseIo(m_file.release());
    const int result = trailer < 0 ? trailer : closed;
    return result < 0 ? std::optional(DescribeLibavError(m_libav, result)) : std::nullopt;
}

}  // namespace Kavrel
