/*
 * Creates, shares, fills and deletes the GDI bitmap behind an image. Each change of state runs
 * through one function that swaps in the new state and finds out whether the old bitmap could be
 * deleted; callers then throw or log. The deleter reports through a flag of its thread, so the
 * flag has to be cleared before the swap and read right after it, on the same thread.
 */
#include "core/kavrelbitmapimageimpl.h"

#include <kavrel/base/log.h>
#include <kavrel/base/pixelarithmetic.h>

#include <limits>
#include <utility>

#include "core/dibsection.h"
#include "core/errors.h"
#include "core/soleowner.h"

namespace Kavrel {
namespace {

/// A deleter must not throw. It runs on the thread that lets go last, and leaves word for that thread here.
thread_local bool deletionFailed = false;

std::uint32_t GetBitmapImageLogCategory() {
    static const std::uint32_t category = kvlog::LogGetCatID("Kavrel.Utility.KavrelBitmapImage");
    return category;
}

/// A size that is too large becomes one that GDI refuses. A mere cast would turn a huge height into a small one.
int ToDibSize(std::uint32_t size) {
    return size <= std::uint32_t{std::numeric_limits<int>::max()} ? static_cast<int>(size) : 0;
}

}  // namespace

struct CKavrelBitmapImage::CKavrelBitmapImageImpl::CBitmapDeallocator {
    // Lives in the deleter that the shared pointer stores, so one owner can switch off the
    // deletion for the handle itself.
    bool detached = false;

    void operator()(Win::HBITMAP bitmap) const noexcept { deletionFailed = !detached && !Win::DeleteObject(bitmap); }
};

bool CKavrelBitmapImage::CKavrelBitmapImageImpl::Replace(SState newState) noexcept {
    // An earlier deletion on this thread may have left the flag set. If other images still share
    // the old bitmap, no deleter runs and the flag stays clear, which counts as success.
    deletionFailed = false;
    state = std::move(newState);
    return !deletionFailed;
}

void CKavrelBitmapImage::CKavrelBitmapImageImpl::Assign(SState newState) {
    if (!Replace(std::move(newState))) {
        Throw(CoreError::kBitmapNotDeleted);
    }
}

void CKavrelBitmapImage::CKavrelBitmapImageImpl::Release() noexcept {
    if (!Replace({})) {
        kvlog::LogTrace(GetBitmapImageLogCategory(), kvlog::LogLevel_Error,
                        "Cannot free bitmap. The specified handle is not valid or is currently selected into a DC.");
    }
}

void CKavrelBitmapImage::CKavrelBitmapImageImpl::Reset(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                                                       EImageOrientation orientation) {
    if (!CanHold(pixelType)) {
        Throw(CoreError::kBitmapPixelType, pixelType);
    }
    const auto bitCount = static_cast<std::uint16_t>(BitPerPixel(pixelType));
    // The lines of a DIB are filled up to a multiple of four bytes. A BGR8 image 5 pixels wide has
    // lines of 15 bytes and a stride of 16, so its padding is 1.
    const std::size_t paddingX = ComputePaddingX(Win::GetDibStride(width, bitCount), pixelType, width);
    const SImageFormat format{pixelType, width, height, paddingX, orientation};
    // An equal format keeps the bitmap and its old pixels, but just for a sole owner: writing into
    // a shared one would change the other copies.
    if (format == state.format && IsSoleOwner(state.bitmap)) {
        return;
    }

    const std::size_t imageSize = ComputeBufferSize(pixelType, width, height, paddingX);
    // GDI takes a positive height as bottom-up and a negative one as top-down.
    const int dibHeight = orientation == ImageOrientation_BottomUp ? ToDibSize(height) : -ToDibSize(height);
    std::shared_ptr<Win::SBitmapHandle> bitmap(
        CreateDibSection(ToDibSize(width), dibHeight, bitCount, IsMonoImage(pixelType)), CBitmapDeallocator());
    Win::BITMAP description{};
    Win::GetObject(bitmap.get(), sizeof description, &description);
    // The former bitmap is let go here at last, so a failure in any step above leaves the image as
    // it was.
    Assign({format, imageSize, description.bmBits, std::move(bitmap)});
}

void CKavrelBitmapImage::CKavrelBitmapImageImpl::ConvertFrom(const SImageView& source) {
    if (!m_converter) {
        m_converter = std::make_unique<CImageFormatConverter>();
    }
    const auto& [type, width, height, paddingX, orientation] = source.format;
    // A type that a bitmap can hold is kept. Other mono types become Mono8, and the rest BGR8.
    m_converter->OutputPixelFormat = CanHold(type) ? type : IsMonoImage(type) ? Mono8 : BGR8;
    // The result is bottom-up whatever the orientation of the source.
    m_converter->OutputOrientation = OutputOrientation_BottomUp;
    m_converter->Convert(m_owner, source.buffer, source.size, type, width, height, paddingX, orientation);
}

Win::HBITMAP CKavrelBitmapImage::CKavrelBitmapImageImpl::Detach() {
    Win::HBITMAP handle = state.bitmap.get();
    if (handle == nullptr) {
        return nullptr;
    }
    if (!IsSoleOwner(state.bitmap)) {
        Throw(CoreError::kBitmapShared);
    }
    // This has to precede the release, which would otherwise delete the handle that is about to be
    // returned. The test for a sole owner matters too, as copies would go on using a handle that
    // they no longer control.
    std::get_deleter<CBitmapDeallocator>(state.bitmap)->detached = true;
    Release();
    return handle;
}

}  // namespace Kavrel
