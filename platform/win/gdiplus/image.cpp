/*
 * Lets CImage load and save through the flat GDI+ functions. Load and Save pass their work to
 * RunOnSharedStartup, which runs it only if the shared start-up succeeded, and turn the Status
 * into an HRESULT.
 */
#include <kavrel/win/image.h>

namespace Kavrel::Win {
namespace {

/// The start-up lasts as long as the process, because an application may save from the destructor of a static.
bool StartSharedGdiplus() {
    // Initialised once, even if several threads arrive together. Later calls reuse the stored
    // result, so a failed start-up is not tried again.
    static const Status status = GdiplusStartup(1);
    return status == Status::Ok;
}

template <class Call>
Status RunOnSharedStartup(const Call& call) {
    return StartSharedGdiplus() ? call() : Status::GdiplusNotInitialized;
}

HRESULT ToHresult(Status status) {
    return status == Status::Ok ? S_OK : E_FAIL;
}

}  // namespace

bool CImage::Create(const SPixelLines& lines) {
    return GdipCreateBitmapFromScan0(lines, m_bitmap) == Status::Ok;
}

HRESULT CImage::Load(const char16_t* name) {
    m_lastStatus = RunOnSharedStartup([&] { return GdipCreateBitmapFromFile(name, m_bitmap); });
    return ToHresult(m_lastStatus);
}

HRESULT CImage::Load(IStream& stream) {
    m_lastStatus = RunOnSharedStartup([&] { return GdipCreateBitmapFromStream(stream, m_bitmap); });
    return ToHresult(m_lastStatus);
}

HRESULT CImage::Save(const char16_t* name, EContainerFormat container) const {
    // The save function wants a CLSID, so the format is looked up first. One without an encoder
    // ends in E_FAIL before a file is opened.
    for (const ImageCodecInfo& encoder : GdipGetImageEncoders()) {
        if (encoder.FormatID == container) {
            return ToHresult(
                RunOnSharedStartup([&] { return GdipSaveImageToFile(m_bitmap, name, encoder.Clsid, {}); }));
        }
    }
    return E_FAIL;
}

}  // namespace Kavrel::Win
