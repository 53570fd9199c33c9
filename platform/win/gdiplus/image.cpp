#include <kavrel/win/image.h>

namespace Kavrel::Win {
namespace {

/// The start-up lasts as long as the process, because an application may save from the destructor of a static.
bool StartSharedGdiplus() {
    static const Status status = GdiplusStartup(1);
    return status == Status::Ok;
}

template <class Call>
HRESULT RunOnSharedStartup(const Call& call) {
    return StartSharedGdiplus() && call() == Status::Ok ? S_OK : E_FAIL;
}

}  // namespace

bool CImage::Create(const SPixelLines& lines) {
    return GdipCreateBitmapFromScan0(lines, m_bitmap) == Status::Ok;
}

HRESULT CImage::Load(const char16_t* name) {
    return RunOnSharedStartup([&] { return GdipCreateBitmapFromFile(name, m_bitmap); });
}

HRESULT CImage::Load(IStream& stream) {
    return RunOnSharedStartup([&] { return GdipCreateBitmapFromStream(stream, m_bitmap); });
}

HRESULT CImage::Save(const char16_t* name, EContainerFormat container) const {
    for (const ImageCodecInfo& encoder : GdipGetImageEncoders()) {
        if (encoder.FormatID == container) {
            return RunOnSharedStartup([&] { return GdipSaveImageToFile(m_bitmap, name, encoder.Clsid, {}); });
        }
    }
    return E_FAIL;
}

}  // namespace Kavrel::Win
