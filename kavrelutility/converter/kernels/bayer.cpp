// Demosaicing. A pixel is the 2 x 2 cell that starts at it: that cell's red, its blue, and the mean of its greens.

#include "converter/kernels/linekernel.h"

#include "converter/kernels/targets.h"
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "converter/kernels/bayer.cpp"
#include <hwy/foreach_target.h>

#include "converter/kernels/join-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {
namespace {

template <class Sample>
HWY_INLINE Vector<Sample> MeanRoundedDown(Vector<Sample> a, Vector<Sample> b) {
    return hn::AverageRound(a, b) - ((a ^ b) & hn::Set(Tag<Sample>(), 1));
}

/// `InHalves` loads 512-bit vectors in halves, as LoadSamples does.
template <class SampleType, bool InHalves = false>
struct SBayerSource {
    using Sample = SampleType;
    static constexpr SLineShape kShape{2, sizeof(Sample)};

    /// Each line is loaded at both columns of the cell. Where the even lanes find red or blue the odd ones find green,
    /// and the other way round, so the four patterns differ only in which load is which.
    static HWY_INLINE SPixels<Sample, 3> Load(const SLineJob& job, std::size_t x) {
        const std::size_t stepToRed = (x ^ job.redColumn) & job.columnStep;
        const std::size_t redOfEvenLanes = (x + stepToRed) * sizeof(Sample);
        const std::size_t redOfOddLanes = (x + job.columnStep - stepToRed) * sizeof(Sample);

        const auto evenRed = LoadLine(job.in[0] + redOfEvenLanes);
        const auto oddRed = LoadLine(job.in[0] + redOfOddLanes);
        const auto evenBlue = LoadLine(job.in[1] + redOfOddLanes);
        const auto oddBlue = LoadLine(job.in[1] + redOfEvenLanes);
        const auto green = MeanRoundedDown<Sample>(hn::OddEven(evenRed, oddRed), hn::OddEven(evenBlue, oddBlue));
        return {{hn::OddEven(oddRed, evenRed), green, hn::OddEven(oddBlue, evenBlue)}};
    }

private:
    static HWY_INLINE Vector<Sample> LoadLine(const std::uint8_t* from) {
        return InHalves ? LoadSamples<Sample>(from) : LoadCachedSamples<Sample>(from);
    }
};

}  // namespace

LineKernel* SelectBayerKernel(unsigned sampleBytes, ESink sink, bool largeFrame) {
    // With AVX-512 on Zen 5, words to Mono16 and to planes, and bytes to RGB8 and BGR8, took 3 to 16 % less in halves
    // at 2448 x 2048, and 5 to 15 % more at 640 x 480. All other pairs took up to a quarter more in halves, at either
    // size.
    if (sampleBytes == 1) {
        return largeFrame && (sink == ESink::Rgb8 || sink == ESink::Bgr8)
                   ? SelectSink<SBayerSource<std::uint8_t, true>>(sink)
                   : SelectSink<SBayerSource<std::uint8_t>>(sink);
    }
    if (largeFrame && (sink == ESink::Mono16 || sink == ESink::Planes8 || sink == ESink::Planes16)) {
        return SelectSink<SBayerSource<std::uint16_t, true>>(sink);
    }
    return SelectSink<SBayerSource<std::uint16_t>>(sink);
}

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Kavrel::ConverterImpl {

HWY_EXPORT(SelectBayerKernel);

LineKernel* SelectBayerKernel(unsigned sampleBytes, ESink sink, bool largeFrame) {
    return HWY_DYNAMIC_DISPATCH(SelectBayerKernel)(sampleBytes, sink, largeFrame);
}

}  // namespace Kavrel::ConverterImpl
#endif
