/*
 * Passes a recorder's public calls on to the implementation object it owns, packing loose
 * arguments into the format and view structures used there. What is settled here is what the
 * implementation cannot see: a NUL inside a file name, an invalid image object, and an image whose
 * last line lacks its padding. Open has to succeed before Add. The state and its lock belong to
 * the implementation.
 */
#include <kavrel/aviwriter.h>

#include <kavrel/kavrelimage.h>

#include <optional>

#include "core/text.h"
#include "video/aviwriterimpl.h"
#include "video/errors.h"

namespace Kavrel {

AviWriterFatalException::AviWriterFatalException(const char* description, const char* sourceFileName,
                                                 unsigned sourceLine, const char* exceptionType) noexcept
    : GenericException(description, sourceFileName, sourceLine, exceptionType) {}

CAviWriter::CAviWriter() : m_impl(std::make_unique<CAviWriterImpl>()) {}

// Deleting the implementation needs its complete type, which is known here through
// aviwriterimpl.h. Its own destructor closes a file that is still open.
CAviWriter::~CAviWriter() = default;

void CAviWriter::Open(const GenICam::gcstring& fileName, double framesPerSecond, EPixelType pixelType,
                      std::uint32_t width, std::uint32_t height, EImageOrientation orientation,
                      SAviCompressionOptions* compressionOptions) {
    // The implementation takes a C string, which would end at the NUL and name another file than
    // the caller meant.
    if (HasInnerNul(fileName)) {
        LogAndThrow(AviError::kNameWithNul);
    }
    m_impl->Open(fileName.c_str(), framesPerSecond, {pixelType, width, height, 0, orientation}, compressionOptions);
}

bool CAviWriter::IsOpen() {
    return m_impl->IsOpen();
}

void CAviWriter::Close() {
    m_impl->Close();
}

void CAviWriter::Add(const void* buffer, std::size_t bufferSize, EPixelType pixelType, std::uint32_t width,
                     std::uint32_t height, std::size_t paddingX, EImageOrientation orientation,
                     EKeyFrameSelection keyFrameSelection) {
    m_impl->Add({buffer, bufferSize, {pixelType, width, height, paddingX, orientation}}, keyFrameSelection);
}

void CAviWriter::Add(const IImage& image, EKeyFrameSelection keyFrameSelection) {
    if (!image.IsValid()) {
        Throw(AviError::kInvalidImage);
    }
    SImageView view = SImageView::Of(image);
    // A frame that needs no conversion is written whole, and an area of interest may lack the padding of its last line.
    std::optional<CKavrelImage> completed;
    if (GetReadableSize(image) < view.size && CanAddWithoutConversion(image)) {
        // The copy is declared outside this block because the view points into it until Add
        // returns. An image that needs conversion skips the copy and goes to the converter as it
        // is.
        completed.emplace().CopyImage(image);
        view = SImageView::Of(*completed);
    }
    const SImageFormat& format = view.format;
    Add(view.buffer, view.size, format.pixelType, format.width, format.height, format.paddingX, format.orientation,
        keyFrameSelection);
}

bool CAviWriter::CanAddWithoutConversion(const IImage& image) {
    return CanAddWithoutConversion(image.GetPixelType(), image.GetWidth(), image.GetHeight(), image.GetPaddingX(),
                                   image.GetOrientation());
}

bool CAviWriter::CanAddWithoutConversion(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                                         std::size_t paddingX, EImageOrientation orientation) {
    return m_impl->CanAddWithoutConversion({pixelType, width, height, paddingX, orientation});
}

std::uint32_t CAviWriter::GetCountOfAddedImages() const {
    return m_impl->GetCountOfAddedImages();
}

std::uint32_t CAviWriter::GetImageDataBytesWritten() const {
    return m_impl->GetImageDataBytesWritten();
}

// This is the lock that the implementation's own operations take, so a caller who holds it keeps
// them from running on other threads between several calls.
GenICam::CLock& CAviWriter::GetLock() {
    return m_impl->GetLock();
}

}  // namespace Kavrel
