// Grey lines.

#include "converter/kernels/linekernel.h"

#include "converter/kernels/targets.h"
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "converter/kernels/grey.cpp"
#include <hwy/foreach_target.h>

#include "converter/kernels/join-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {
namespace {

/// `Whole` loads 512-bit vectors whole, not in halves.
template <class SampleType, bool Whole = false>
struct SGreySource {
    using Sample = SampleType;
    static constexpr SLineShape kShape{1, sizeof(Sample)};

    static HWY_INLINE SPixels<Sample, 1> Load(const SLineJob& job, std::size_t x) {
        const std::uint8_t* from = job.in[0] + x * sizeof(Sample);
        return {{Whole ? LoadCachedSamples<Sample>(from) : LoadSamples<Sample>(from)}};
    }

    static HWY_INLINE SPixels<Sample, 1> LoadZipped(const SLineJob& job, std::size_t x) requires(sizeof(Sample) == 1) {
        return {{Zip(Load(job, x).channel[0])}};
    }
};

}  // namespace

LineKernel* SelectGreyKernel(unsigned sampleBytes, ESink sink) {
    if (sampleBytes == 1) {
        // A copy of bytes loads each vector where it stores it. With AVX-512, halves of them, from beyond the nearest
        // caches, took 8 to 10 % longer on Zen 5 than whole ones.
        return sink == ESink::Mono8 ? ConvertLine<SGreySource<std::uint8_t, true>, SMonoSink<std::uint8_t>>
                                    : SelectSink<SGreySource<std::uint8_t>>(sink);
    }
    // With AVX-512, grey from words is stored in half vectors. Whole ones, from beyond the nearest caches, took 4 to
    // 8 % longer than AVX2 on Zen 5; halves take 3 to 8 % less there, and 1 to 5 % more in the cache.
    switch (sink) {
    case ESink::Mono8:
        return ConvertLine<SGreySource<std::uint16_t>, SMonoSink<std::uint8_t, true>>;
    case ESink::Mono16:
        return ConvertLine<SGreySource<std::uint16_t>, SMonoSink<std::uint16_t, true>>;
    default:
        return SelectSink<SGreySource<std::uint16_t>>(sink);
    }
}

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Kavrel::ConverterImpl {

HWY_EXPORT(SelectGreyKernel);

LineKernel* SelectGreyKernel(unsigned sampleBytes, ESink sink) {
    return HWY_DYNAMIC_DISPATCH(SelectGreyKernel)(sampleBytes, sink);
}

}  // namespace Kavrel::ConverterImpl
#endif
