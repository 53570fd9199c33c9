// The sinks: how a vector of pixels is stored. `x` counts pixels from the start of the line.

#if defined(KAVREL_KERNELS_SINKS_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef KAVREL_KERNELS_SINKS_INL_H
#undef KAVREL_KERNELS_SINKS_INL_H
#else
#define KAVREL_KERNELS_SINKS_INL_H
#endif

#include "converter/kernels/colour-inl.h"
#include "converter/kernels/shortline.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {

enum class EOrder { Rgb, Bgr };

template <class SampleType>
struct SMonoSink {
    using Sample = SampleType;
    static constexpr SLineShape kShape{1, sizeof(Sample)};

    template <std::size_t Channels>
    static HWY_INLINE void Store(const SPixels<Sample, Channels>& pixels, const SinkLines& out, std::size_t x) {
        StoreSamples(RgbToGrey(pixels), out[0] + x * sizeof(Sample));
    }
};

template <class SampleType, EOrder Order>
struct SInterleavedSink {
    using Sample = SampleType;
    static constexpr SLineShape kShape{1, 3 * sizeof(Sample)};

    template <std::size_t Channels>
    static HWY_INLINE void Store(const SPixels<Sample, Channels>& pixels, const SinkLines& out, std::size_t x) {
        constexpr std::size_t kFirst = Order == EOrder::Rgb ? 0 : 2;
        StoreTriples<Sample>(pixels.Colour(kFirst), pixels.Colour(1), pixels.Colour(2 - kFirst),
                             out[0] + x * kShape.pixelBytes);
    }
};

struct SBgraSink {
    using Sample = std::uint8_t;
    static constexpr SLineShape kShape{1, 4};

    template <std::size_t Channels>
    static HWY_INLINE void Store(const SPixels<Sample, Channels>& pixels, const SinkLines& out, std::size_t x) {
        const Bytes alpha = Channels == 4 ? pixels.channel[Channels - 1] : hn::Set(kBytes, 255);
        std::uint8_t* to = out[0] + 4 * x;
        if constexpr (Channels == 1 && kVectorBytes == 64) {
            // This is nothing but stores, and those measure faster in half vectors.
            const auto first = HalfOf<0>(pixels.channel[0]);
            const auto second = HalfOf<1>(pixels.channel[0]);
            hn::StoreInterleaved4(first, first, first, HalfOf<0>(alpha), kHalfBytes, to);
            hn::StoreInterleaved4(second, second, second, HalfOf<0>(alpha), kHalfBytes, to + 2 * kVectorBytes);
        } else {
            hn::StoreInterleaved4(pixels.Colour(2), pixels.Colour(1), pixels.Colour(0), alpha, kBytes, to);
        }
    }
};

template <class SampleType>
struct SPlanesSink {
    using Sample = SampleType;
    static constexpr SLineShape kShape{3, sizeof(Sample)};

    template <std::size_t Channels>
    static HWY_INLINE void Store(const SPixels<Sample, Channels>& pixels, const SinkLines& out, std::size_t x) {
        for (std::size_t i = 0; i < 3; ++i) {
            StoreSamples(pixels.Colour(i), out[i] + x * sizeof(Sample));
        }
    }
};

/// Three lines of full width. Subsampling is the writer's job.
struct SYCbCrSink : SPlanesSink<std::uint8_t> {
    template <std::size_t Channels>
    static HWY_INLINE void Store(const SPixels<Sample, Channels>& pixels, const SinkLines& out, std::size_t x) {
        SPlanesSink::Store(RgbToYCbCr(pixels), out, x);
    }
};

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
