/*
 * Connects the typed feature members of the parameter class with the nodes of a node map. The
 * constructor hands the members references that have no node yet, and _Initialize then looks the
 * nodes up by name and attaches them. A feature is therefore usable only after _Initialize.
 */
#include <kavrel/videowriterparams.h>

namespace Morvek_VideoWriterParams {

using namespace GenApi;

struct KAVREL_HIDDEN CVideoWriterParams_Params::SReferences {
    CIntegerRefT<IInteger> width;
    CIntegerRefT<IInteger> height;
    CFloatRefT<IFloat> playbackFrameRate;
    CEnumerationTRef<CompressionModeEnums> compressionMode;
    CFloatRefT<IFloat> quality;
    CIntegerRefT<IInteger> bitrate;
    CIntegerRefT<IInteger> threadCount;
    CIntegerRefT<IInteger> frameCount;
    CIntegerRefT<IInteger> bytesWritten;
};

// Members are initialised in the order of their declaration, so m_references has to be declared
// ahead of the features that are built from it.
CVideoWriterParams_Params::CVideoWriterParams_Params()
    : m_references(std::make_unique<SReferences>()),
      Width(m_references->width),
      Height(m_references->height),
      PlaybackFrameRate(m_references->playbackFrameRate),
      CompressionMode(m_references->compressionMode),
      Quality(m_references->quality),
      Bitrate(m_references->bitrate),
      ThreadCount(m_references->threadCount),
      FrameCount(m_references->frameCount),
      BytesWritten(m_references->bytesWritten) {}

// Defaulted here because destroying SReferences needs its full definition, which only this file
// has.
CVideoWriterParams_Params::~CVideoWriterParams_Params() = default;

// The map must not be null, and it must outlive the use of the features, as the nodes remain its
// own.
void CVideoWriterParams_Params::_Initialize(INodeMap* nodeMap) {
    SReferences& references = *m_references;
    references.width.SetReference(nodeMap->GetNode("Width"));
    references.height.SetReference(nodeMap->GetNode("Height"));
    references.playbackFrameRate.SetReference(nodeMap->GetNode("PlaybackFrameRate"));
    references.compressionMode.SetReference(nodeMap->GetNode("CompressionMode"), {"Bitrate", "Quality"});
    references.quality.SetReference(nodeMap->GetNode("Quality"));
    references.bitrate.SetReference(nodeMap->GetNode("Bitrate"));
    references.threadCount.SetReference(nodeMap->GetNode("ThreadCount"));
    references.frameCount.SetReference(nodeMap->GetNode("FrameCount"));
    references.bytesWritten.SetReference(nodeMap->GetNode("BytesWritten"));
}

}  // namespace Morvek_VideoWriterParams
