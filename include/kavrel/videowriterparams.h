#pragma once

#include <kavrel/genapi/references.h>

#include <memory>

namespace Morvek_VideoWriterParams {

enum CompressionModeEnums {
    CompressionMode_Bitrate,
    CompressionMode_Quality,
};

/// The features of a CVideoWriter. The settings can be written only while the writer is closed.
class KAVREL_API CVideoWriterParams_Params {
    struct SReferences;
    std::unique_ptr<SReferences> m_references;

public:
    GenApi::IInteger& Width;
    GenApi::IInteger& Height;
    /// From 0.001 to 1000 Hz.
    GenApi::IFloat& PlaybackFrameRate;
    /// Which of Quality and Bitrate is available and decides the bit rate.
    GenApi::IEnumerationT<CompressionModeEnums>& CompressionMode;
    /// From 1 to 100, where 100 stands for a quarter of a bit for each pixel of each frame.
    GenApi::IFloat& Quality;
    /// In bits a second.
    GenApi::IInteger& Bitrate;
    /// The encoder's own threads. At first, the number of processors that the thread that made the writer may run on.
    GenApi::IInteger& ThreadCount;
    /// The frames in the file of the present or the last recording. It trails those added until Close.
    GenApi::IInteger& FrameCount;
    /// The size of that file, without the index that Close appends.
    GenApi::IInteger& BytesWritten;

protected:
    CVideoWriterParams_Params();
    ~CVideoWriterParams_Params();

    /// Binds the parameters to the nodes of the same names.
    void _Initialize(GenApi::INodeMap* nodeMap);  // NOLINT(bugprone-reserved-identifier)
};

}  // namespace Morvek_VideoWriterParams

namespace Kavrel {
using namespace Morvek_VideoWriterParams;
}
