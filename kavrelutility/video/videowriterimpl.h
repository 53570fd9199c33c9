#pragma once

#include <kavrel/imageformatconverter.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/imageview.h"
#include "video/mp4encoder.h"
#include "video/videowriternodemap.h"

namespace Kavrel {

/// The state of a CVideoWriter, and the port through which its node map reads that state.
class CVideoWriterImpl final : public GenApi::IPort {
public:
    CVideoWriterImpl();
    ~CVideoWriterImpl() override;

    bool IsLibavLoaded() const { return m_libav.IsLoaded(); }

    void SetParameter(std::uint32_t width, std::uint32_t height, EPixelType inputPixelType, double framesPerSecond,
                      std::uint32_t quality);
    void Open(const std::string& fileName);
    bool IsOpen();
    void Close();

    void Add(const SImageView& source);
    bool CanAddWithoutConversion(const SImageFormat& format);

    GenApi::INodeMap& GetNodeMap() const { return *m_nodeMap.GetNodeMap(); }
    GenICam::CLock& GetLock() { return m_lock; }

    // The node map calls these under its own lock, so they must not take the writer's.
    void Read(void* buffer, std::int64_t address, std::int64_t length) override;
    void Write(const void* buffer, std::int64_t address, std::int64_t length) override;
    GenApi::EAccessMode GetAccessMode() const override;

private:
    SEncoderSettings ReadSettings() const;
    void CheckFrame(const SImageView& source) const;
    const std::uint8_t* GetPlanes(const SImageView& source);
    void WritePackets(CMp4Encoder& encoder);

    void SetParametersLocked(bool locked);
    void ResetCounters();
    void IncrementFrameCount();
    void UpdateBytesWritten(const CMp4Encoder& encoder);

    /// Loaded at construction or never.
    LibavAdapter m_libav;
    /// Present while the writer is open.
    std::unique_ptr<CMp4Encoder> m_encoder;
    CVideoWriterNodeMapPtr m_nodeMap;
    CImageFormatConverter m_converter;
    std::vector<std::uint8_t> m_frameBuffer;
    GenICam::CLock m_lock;

    // What the port serves. The node map's lock guards the counters.
    std::atomic<bool> m_parametersLocked = false;
    std::int64_t m_frameCount = 0;
    std::int64_t m_bytesWritten = 0;
};

}  // namespace Kavrel
