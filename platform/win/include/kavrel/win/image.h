#pragma once

#include <kavrel/win/gdiplus.h>

namespace Kavrel::Win {

/// A bitmap that loads and saves itself, on a start-up of GDI+ that all such objects share.
class CImage {
public:
    /// Refers to the caller's lines, which must outlive the object.
    bool Create(const SPixelLines& lines);

    /// A failure says no more than E_FAIL. GetLastStatus tells why.
    HRESULT Load(const char16_t* name);
    HRESULT Load(IStream& stream);
    /// With the container's encoder and its default parameters.
    HRESULT Save(const char16_t* name, EContainerFormat container) const;

    const GpBitmap& GetBitmap() const { return m_bitmap; }
    /// That of the last load.
    Status GetLastStatus() const { return m_lastStatus; }

private:
    GpBitmap m_bitmap;
    Status m_lastStatus = Status::Ok;
};

}  // namespace Kavrel::Win
