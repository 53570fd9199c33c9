// The sources of RGB lines, interleaved or in planes. Their kernels took minutes to compile in one file, so rgb.cpp
// holds only their table, and each group of sources has a file of its own, which the build compiles side by side.

#if defined(KAVREL_KERNELS_RGB_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef KAVREL_KERNELS_RGB_INL_H
#undef KAVREL_KERNELS_RGB_INL_H
#else
#define KAVREL_KERNELS_RGB_INL_H
#endif

#include "converter/kernels/join-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {

template <class SampleType, std::size_t Channels, EOrder Order>
struct SInterleavedSource {
    using Sample = SampleType;
    static constexpr SLineShape kShape{1, Channels * sizeof(Sample)};
    static constexpr auto kChannelsOfBytes = MakeChannelsOfBytes<Channels, Order>();

    static HWY_INLINE SPixels<Sample, Channels> Load(const SLineJob& job, std::size_t x) {
        constexpr std::size_t kFirst = Order == EOrder::Rgb ? 0 : 2;
        const std::uint8_t* from = job.in[0] + x * kShape.pixelBytes;
        SPixels<Sample, Channels> pixels{};
        auto& channel = pixels.channel;
        if constexpr (Channels == 3) {
            LoadTriples<Sample>(from, channel[kFirst], channel[1], channel[2 - kFirst]);
        } else if constexpr (kVectorBytes == 64) {
            // In halves, for the reason that LoadSamples gives: the output's steps are not the source's.
            constexpr hn::Half<Tag<Sample>> kHalf;
            hn::Vec<decltype(kHalf)> lower[4], upper[4];
            hn::LoadInterleaved4(kHalf, from, lower[0], lower[1], lower[2], lower[3]);
            hn::LoadInterleaved4(kHalf, from + 2 * kVectorBytes, upper[0], upper[1], upper[2], upper[3]);
            constexpr std::size_t kOrder[] = {kFirst, 1, 2 - kFirst, 3};
            for (std::size_t i = 0; i < 4; ++i) {
                channel[kOrder[i]] = hn::Combine(Tag<Sample>(), upper[i], lower[i]);
            }
        } else {
            hn::LoadInterleaved4(Tag<Sample>(), from, channel[kFirst], channel[1], channel[2 - kFirst], channel[3]);
        }
        return pixels;
    }
};

template <class SampleType>
struct SPlanesSource {
    using Sample = SampleType;
    static constexpr SLineShape kShape{3, sizeof(Sample)};

    /// Whole: with AVX-512 on Zen 5, halves took up to 7 % longer in the cache, and gained nothing beyond it.
    static HWY_INLINE SPixels<Sample, 3> Load(const SLineJob& job, std::size_t x) {
        SPixels<Sample, 3> pixels{};
        for (std::size_t i = 0; i < 3; ++i) {
            pixels.channel[i] = LoadCachedSamples<Sample>(job.in[i] + x * sizeof(Sample));
        }
        return pixels;
    }
};

// Each is instantiated in the file of its group: rgb8.cpp, rgba8.cpp, rgb16.cpp or rgbplanes.cpp.
extern template LineKernel* SelectSink<SInterleavedSource<std::uint8_t, 3, EOrder::Rgb>>(ESink sink);
extern template LineKernel* SelectSink<SInterleavedSource<std::uint8_t, 3, EOrder::Bgr>>(ESink sink);
extern template LineKernel* SelectSink<SInterleavedSource<std::uint8_t, 4, EOrder::Rgb>>(ESink sink);
extern template LineKernel* SelectSink<SInterleavedSource<std::uint8_t, 4, EOrder::Bgr>>(ESink sink);
extern template LineKernel* SelectSink<SInterleavedSource<std::uint16_t, 3, EOrder::Rgb>>(ESink sink);
extern template LineKernel* SelectSink<SInterleavedSource<std::uint16_t, 3, EOrder::Bgr>>(ESink sink);
extern template LineKernel* SelectSink<SPlanesSource<std::uint8_t>>(ESink sink);
extern template LineKernel* SelectSink<SPlanesSource<std::uint16_t>>(ESink sink);

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
