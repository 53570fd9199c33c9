#pragma once

#include <kavrel/imageformatconverter.h>
#include <kavrel/kavrelbitmapimage.h>

#include "core/imageview.h"

namespace Kavrel {

class KAVREL_HIDDEN CKavrelBitmapImage::CKavrelBitmapImageImpl {
public:
    /// What copies of an image have in common. Without a bitmap, it holds the answers of an invalid image.
    struct SState {
        SImageFormat format;
        std::size_t imageSize = 0;
        void* pixels = nullptr;
        std::shared_ptr<Win::SBitmapHandle> bitmap;
    };

    explicit CKavrelBitmapImageImpl(CKavrelBitmapImage& owner) : m_owner(owner) {}

    static bool CanHold(EPixelType type) { return type == Mono8 || type == BGR8 || type == BGRa8; }

    /// Takes the new state, and then throws if the former bitmap could not be deleted.
    void Assign(SState newState);
    void Reset(EPixelType pixelType, std::uint32_t width, std::uint32_t height, EImageOrientation orientation);
    void Release() noexcept;
    void ConvertFrom(const SImageView& source);
    Win::HBITMAP Detach();

    SState state;

private:
    struct CBitmapDeallocator;

    [[nodiscard]] bool Replace(SState newState) noexcept;

    CKavrelBitmapImage& m_owner;
    /// Made by the first copy.
    std::unique_ptr<CImageFormatConverter> m_converter;
};

}  // namespace Kavrel
