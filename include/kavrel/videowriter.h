#pragma once

#include <kavrel/image.h>
#include <kavrel/videowriterparams.h>

#include <memory>

namespace Kavrel {

class CVideoWriterImpl;

/// Records frames into an MP4 file, through the libav libraries if they are present.
///
/// Ownership: a frame's buffer is free again when Add returns. The parameter members and the node map are the writer's.
///
/// Threads: any thread may call any operation; they wait for each other. FrameCount and BytesWritten can be read while
/// a frame is being encoded. The encoder runs threads of its own from Open to Close.
///
/// Errors: InvalidArgumentException for a bad setting, a file name that holds a NUL or a frame that does not fit the
/// recording, RuntimeException if encoding or writing fails. A failed Open leaves the writer closed, and a failed Add
/// leaves it open.
class KAVREL_API CVideoWriter : public Morvek_VideoWriterParams::CVideoWriterParams_Params {
public:
    /// Succeeds without libav too, but logs a warning; Open then throws.
    CVideoWriter();
    /// Closes the file. A failure is only logged, so call Close to learn of it.
    virtual ~CVideoWriter();

    /// Whether libav can be loaded. The answer of the first call stands.
    static bool IsSupported();

    /// Sets the size, the frame rate, the mode Quality and the quality, in that order, and stops at the first bad
    /// value. The pixel type is only checked: each frame may have any type that the converter takes, or
    /// YCbCr420_8_Planar.
    virtual void SetParameter(std::uint32_t width, std::uint32_t height, EPixelType inputPixelType,
                              double framesPerSecond, std::uint32_t quality);

    /// Starts a recording over any file of that name but one that another writer is recording, in any process, and
    /// locks the settings. H.264 needs an even width and height. A refusal for the settings, libav, /proc or a file
    /// that the caller may not write leaves any file of that name whole.
    virtual void Open(const GenICam::gcstring& fileName);
    virtual bool IsOpen() const;
    /// Writes the frames that the encoder holds back, and the index without which the file does not play. If that
    /// fails, the writer is closed all the same, and throws. Harmless when closed.
    virtual void Close();

    virtual void Add(const IImage& image);
    virtual void Add(const void* buffer, std::size_t bufferSize, EPixelType pixelType, std::uint32_t width,
                     std::uint32_t height, std::size_t paddingX, EImageOrientation orientation);

    /// Whether a frame is full-range YCbCr420_8_Planar of the set size, top-down and unpadded. Add takes that type in
    /// no other layout.
    virtual bool CanAddWithoutConversion(const IImage& image);
    virtual bool CanAddWithoutConversion(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                                         std::size_t paddingX, EImageOrientation orientation);

    virtual GenApi::INodeMap& GetNodeMap();

protected:
    /// Hold it to make several calls run as one. Take it before the node map's lock, never after.
    GenICam::CLock& GetLock();

private:
    std::unique_ptr<CVideoWriterImpl> m_impl;
};

}  // namespace Kavrel
