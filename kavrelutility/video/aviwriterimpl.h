#pragma once

#include <kavrel/aviwriter.h>
#include <kavrel/imageformatconverter.h>
#include <kavrel/kavrelbitmapimage.h>
#include <kavrel/win/avifile.h>

#include <atomic>
#include <memory>

#include "core/imageview.h"

namespace Kavrel {

/// The state of a CAviWriter. Every public operation but the two counters takes the lock.
class CAviWriterImpl {
public:
    ~CAviWriterImpl();

    /// The format's padding is not looked at: the stream has that of a bitmap.
    void Open(const char* fileName, double framesPerSecond, const SImageFormat& format,
              SAviCompressionOptions* options);
    bool IsOpen();
    void Close();

    void Add(const SImageView& source, EKeyFrameSelection keyFrameSelection);
    bool CanAddWithoutConversion(const SImageFormat& format);

    std::uint32_t GetCountOfAddedImages() const { return m_nextSample - kFirstSample; }
    std::uint32_t GetImageDataBytesWritten() const { return m_bytesWritten; }
    GenICam::CLock& GetLock() { return m_lock; }

private:
    static constexpr std::uint32_t kFirstSample = 1;

    struct SRelease {
        void operator()(Win::PAVIFILE file) const { Win::AVIFileRelease(file); }
        void operator()(Win::PAVISTREAM stream) const { Win::AVIStreamRelease(stream); }
    };

    void PrepareFrame(const SImageFormat& format);
    void CreateFile(const char* fileName);
    void CreateStream(const char* fileName, const Win::AVISTREAMINFOW& info);
    /// The stream's format: the frame's header and colours.
    Win::BITMAPINFO MakeFormat() const;
    void Compress(const char* fileName, const Win::AVICOMPRESSOPTIONS& compression);
    void SetFormat(const char* fileName, const Win::BITMAPINFO& format);
    /// Closes, and returns whether the file could be completed.
    Win::HRESULT Release();

    void CheckFrame(const SImageView& source) const;
    const void* GetPixelsInStreamFormat(const SImageView& source);
    bool IsKeyFrame(EKeyFrameSelection selection) const;

    std::unique_ptr<Win::CAviFile, SRelease> m_file;
    std::unique_ptr<Win::CAviStream, SRelease> m_stream;
    /// Its header is the stream's format, and its memory takes the frames that need conversion.
    CKavrelBitmapImage m_frame;
    CImageFormatConverter m_converter;
    std::atomic<std::uint32_t> m_nextSample = kFirstSample;
    std::uint32_t m_keyFrameInterval = 1;
    std::atomic<std::uint32_t> m_bytesWritten = 0;
    GenICam::CLock m_lock;
};

}  // namespace Kavrel
