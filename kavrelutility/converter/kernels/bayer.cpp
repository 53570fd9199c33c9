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

template <class SampleType>
struct SBayerSource {
    using Sample = SampleType;
    static constexpr SLineShape kShape{2, sizeof(Sample)};

    /// Each line is loaded at both columns of the cell. Where the even lanes find red or blue the odd ones find green,
    /// and the other way round, so the four patterns differ only in which load is which.
    static HWY_INLINE SPixels<Sample, 3> Load(const SLineJob& job, std::size_t x) {
        const std::size_t stepToRed = (x ^ job.redColumn) & job.columnStep;
        const std::size_t redOfEvenLanes = (x + stepToRed) * sizeof(Sample);
        const std::size_t redOfOddLanes = (x + job.columnStep - stepToRed) * sizeof(Sample);

        const auto evenRed = LoadSamples<Sample>(job.in[0] + redOfEvenLanes);
        const auto oddRed = LoadSamples<Sample>(job.in[0] + redOfOddLanes);
        const auto evenBlue = LoadSamples<Sample>(job.in[1] + redOfOddLanes);
        const auto oddBlue = LoadSamples<Sample>(job.in[1] + redOfEvenLanes);
        const auto green = MeanRoundedDown<Sample>(hn::OddEven(evenRed, oddRed), hn::OddEven(evenBlue, oddBlue));
        return {{hn::OddEven(oddRed, evenRed), green, hn::OddEven(oddBlue, evenBlue)}};
    }
};

}  // namespace

LineKernel* SelectBayerKernel(unsigned sampleBytes, ESink sink) {
    return sampleBytes == 1 ? SelectSink<SBayerSource<std::uint8_t>>(sink)
                            : SelectSink<SBayerSource<std::uint16_t>>(sink);
}

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Kavrel::ConverterImpl {

HWY_EXPORT(SelectBayerKernel);

LineKernel* SelectBayerKernel(unsigned sampleBytes, ESink sink) {
    return HWY_DYNAMIC_DISPATCH(SelectBayerKernel)(sampleBytes, sink);
}

}  // namespace Kavrel::ConverterImpl
#endif
