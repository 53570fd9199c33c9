#pragma once

#include <kavrel/gcbase/exception.h>
#include <kavrel/gcbase/gcstring.h>
#include <kavrel/gcbase/lock.h>
#include <kavrel/image.h>
#include <kavrel/win/avioptions.h>

#include <memory>

namespace Kavrel {

class CAviWriterImpl;

struct SAviCompressionOptions {
    Win::HWND ParentWindow = nullptr;
    /// Lets the user choose the options in Open. On this platform the dialog is always cancelled, and a recording whose
    /// dialog was cancelled is uncompressed.
    bool ShowDialog = false;
    /// Set by Open if it showed the dialog.
    bool DialogAccepted = false;
    /// The sign does not count, and 0 counts as 1. With 1, every frame is a key frame, whatever Add is told.
    std::int32_t KeyFrameInterval = 1;
    Win::AVICOMPRESSOPTIONS CompressionOptions;
};

enum EKeyFrameSelection : std::int32_t {
    KeyFrameSelection_NoKeyFrame = 0,
    KeyFrameSelection_KeyFrame = 1,
    KeyFrameSelection_Auto = 2,  ///< A key frame if its number, counted from 1, is a multiple of the interval.
};

/// Something beneath the AVI writer threw, as it does when memory runs out.
class KAVREL_API AviWriterFatalException : public GenICam::GenericException {
public:
    AviWriterFatalException(const char* description, const char* sourceFileName, unsigned sourceLine,
                            const char* exceptionType = "AviWriterFatalException") noexcept;
};

/// Records frames into an AVI file of up to 4 GiB, uncompressed or as Motion JPEG.
///
/// Ownership: a frame is in the file when Add returns, and its buffer is free again.
///
/// Threads: any thread may call any operation. They wait for each other, except for the two counters.
///
/// Errors: InvalidArgumentException for a file name that holds a NUL or a frame that does not fit the recording,
/// RuntimeException if the file cannot be made or written. A failed Open leaves the writer closed; a failed Add leaves
/// it open, with its earlier frames whole.
class KAVREL_API CAviWriter {
public:
    CAviWriter();
    /// Closes the file. A failure is only logged, so call Close to learn of it.
    virtual ~CAviWriter();
    CAviWriter(const CAviWriter&) = delete;
    CAviWriter& operator=(const CAviWriter&) = delete;

    /// Starts a recording of Mono8, BGR8 or BGRa8 frames, in place of the content of any file of that name but one that
    /// another writer is recording, in any process, or that the caller may not write, which are refused and kept. A
    /// link at the name stays a link, and the recording goes to its target. The frame rate is stored to the nearest
    /// 0.0001. Without options the recording is uncompressed.
    virtual void Open(const GenICam::gcstring& fileName, double framesPerSecond, EPixelType pixelType,
                      std::uint32_t width, std::uint32_t height,
                      EImageOrientation orientation = ImageOrientation_BottomUp,
                      SAviCompressionOptions* compressionOptions = nullptr);
    virtual bool IsOpen();
    /// Completes the file. If that fails, the writer is closed all the same, and throws. Harmless when closed.
    virtual void Close();

    /// Takes a frame of the recording's size, in any pixel type that the converter takes.
    virtual void Add(const void* buffer, std::size_t bufferSize, EPixelType pixelType, std::uint32_t width,
                     std::uint32_t height, std::size_t paddingX, EImageOrientation orientation,
                     EKeyFrameSelection keyFrameSelection = KeyFrameSelection_Auto);
    virtual void Add(const IImage& image, EKeyFrameSelection keyFrameSelection = KeyFrameSelection_Auto);

    /// Whether a frame has the open recording's type, size and orientation, and lines padded to a multiple of 4 bytes.
    virtual bool CanAddWithoutConversion(const IImage& image);
    virtual bool CanAddWithoutConversion(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                                         std::size_t paddingX, EImageOrientation orientation);

    /// Of the present or the last recording. A frame whose write failed counts too.
    virtual std::uint32_t GetCountOfAddedImages() const;
    /// Of the present or the last recording, after compression.
    virtual std::uint32_t GetImageDataBytesWritten() const;

protected:
    /// Hold it to make several calls run as one.
    GenICam::CLock& GetLock();

private:
    std::unique_ptr<CAviWriterImpl> m_impl;
};

}  // namespace Kavrel
