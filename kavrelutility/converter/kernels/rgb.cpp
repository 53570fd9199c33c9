// RGB lines, interleaved or in planes.

#include "converter/kernels/linekernel.h"

#include "converter/kernels/targets.h"
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "converter/kernels/rgb.cpp"
#include <hwy/foreach_target.h>

#include "converter/kernels/join-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {
namespace {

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

    static HWY_INLINE SPixels<Sample, 3> Load(const SLineJob& job, std::size_t x) {
        SPixels<Sample, 3> pixels{};
        for (std::size_t i = 0; i < 3; ++i) {
            pixels.channel[i] = LoadSamples<Sample>(job.in[i] + x * sizeof(Sample));
        }
        return pixels;
    }
};

}  // namespace

LineKernel* SelectRgbKernel(ERgbSource source, ESink sink) {
    using std::uint16_t, std::uint8_t;
    switch (source) {
    // clang-format off
    case ERgbSource::Rgb8:     return SelectSink<SInterleavedSource<uint8_t, 3, EOrder::Rgb>>(sink);
    case ERgbSource::Bgr8:     return SelectSink<SInterleavedSource<uint8_t, 3, EOrder::Bgr>>(sink);
    case ERgbSource::Rgba8:    return SelectSink<SInterleavedSource<uint8_t, 4, EOrder::Rgb>>(sink);
    case ERgbSource::Bgra8:    return SelectSink<SInterleavedSource<uint8_t, 4, EOrder::Bgr>>(sink);
    case ERgbSource::Rgb16:    return SelectSink<SInterleavedSource<uint16_t, 3, EOrder::Rgb>>(sink);
    case ERgbSource::Bgr16:    return SelectSink<SInterleavedSource<uint16_t, 3, EOrder::Bgr>>(sink);
    case ERgbSource::Planes8:  return SelectSink<SPlanesSource<uint8_t>>(sink);
    case ERgbSource::Planes16: return SelectSink<SPlanesSource<uint16_t>>(sink);
        // clang-format on
    }
    return nullptr;
}

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Kavrel::ConverterImpl {

HWY_EXPORT(SelectRgbKernel);

LineKernel* SelectRgbKernel(ERgbSource source, ESink sink) {
    return HWY_DYNAMIC_DISPATCH(SelectRgbKernel)(source, sink);
}

}  // namespace Kavrel::ConverterImpl
#endif
