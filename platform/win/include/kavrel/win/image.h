#pragma once

#include <kavrel/win/gdiplus.h>

namespace Kavrel::Win {

/// A bitmap that loads and saves itself, on a start-up of GDI+ that all such objects share.
class CImage {
public:
    /// Refers to the caller's lines, which must outlive the object.
    bool Create(const SPixelLines& lines);

    HRESULT Load(const char16_t* name);
    HRESULT Load(IStream& stream);
    /// With the container's encoder and its default parameters.
    HRESULT Save(const char16_t* name, EContainerFormat container) const;

    const GpBitmap& GetBitmap() const { return m_bitmap; }

private:
    GpBitmap m_bitmap;
};

}  // namespace Kavrel::Win
