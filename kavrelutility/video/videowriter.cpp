/*
 * Forwards the public writer's calls to an implementation object, packing loose arguments into the
 * structures that it takes. An image is unpacked into such arguments first, under the
 * implementation's own lock. A recording runs from Open through Add to Close, with the parameters
 * set beforehand.
 */
#include <kavrel/videowriter.h>

#include "video/errors.h"
#include "video/videowriterimpl.h"

namespace Kavrel {
namespace {

// Builds a whole implementation to see whether its constructor loaded the libraries. An exception
// on the way counts as not supported.
bool CanLoadLibav() noexcept {
    try {
        return CVideoWriterImpl().IsLibavLoaded();
    } catch (...) {
        return false;
    }
}

}  // namespace

CVideoWriter::CVideoWriter() : m_impl(std::make_unique<CVideoWriterImpl>()) {
    // The features are bound to nodes that the implementation owns, so m_impl has to exist first.
    _Initialize(&m_impl->GetNodeMap());
}

CVideoWriter::~CVideoWriter() = default;

bool CVideoWriter::IsSupported() {
    // Tested on the first call only; later calls return the same answer, even if the libraries
    // have appeared since.
    static const bool supported = CanLoadLibav();
    return supported;
}

void CVideoWriter::SetParameter(std::uint32_t width, std::uint32_t height, EPixelType inputPixelType,
                                double framesPerSecond, std::uint32_t quality) {
    m_impl->SetParameter(width, height, inputPixelType, framesPerSecond, quality);
}

void CVideoWriter::Open(const GenICam::gcstring& fileName) {
    m_impl->Open(fileName.str());
}

bool CVideoWriter::IsOpen() const {
    return m_impl->IsOpen();
}

void CVideoWriter::Close() {
    m_impl->Close();
}

void CVideoWriter::Add(const IImage& image) {
    // The implementation takes this lock again further down, which works because it is recursive.
    const GenICam::AutoLock lock(GetLock());
    if (!image.IsValid()) {
        Throw(VideoError::kInvalidImage);
    }
    Add(image.GetBuffer(), image.GetImageSize(), image.GetPixelType(), image.GetWidth(), image.GetHeight(),
        image.GetPaddingX(), image.GetOrientation());
}

void CVideoWriter::Add(const void* buffer, std::size_t bufferSize, EPixelType pixelType, std::uint32_t width,
                       std::uint32_t height, std::size_t paddingX, EImageOrientation orientation) {
    m_impl->Add({buffer, bufferSize, {pixelType, width, height, paddingX, orientation}});
}

bool CVideoWriter::CanAddWithoutConversion(const IImage& image) {
    const GenICam::AutoLock lock(GetLock());
    return CanAddWithoutConversion(image.GetPixelType(), image.GetWidth(), image.GetHeight(), image.GetPaddingX(),
                                   image.GetOrientation());
}

bool CVideoWriter::CanAddWithoutConversion(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                                           std::size_t paddingX, EImageOrientation orientation) {
    return m_impl->CanAddWithoutConversion({pixelType, width, height, paddingX, orientation});
}

GenApi::INodeMap& CVideoWriter::GetNodeMap() {
    return m_impl->GetNodeMap();
}

GenICam::CLock& CVideoWriter::GetLock() {
    return m_impl->GetLock();
}

}  // namespace Kavrel
