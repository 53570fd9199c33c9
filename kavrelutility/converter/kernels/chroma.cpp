// Chroma subsampling.

#include "converter/kernels/linekernel.h"

#include "converter/kernels/targets.h"
#undef HWY_TARGET_INCLUDE
// Must be this file's own path: foreach_target.h includes it again for each further target.
#define HWY_TARGET_INCLUDE "converter/kernels/chroma.cpp"
#include <hwy/foreach_target.h>

#include "converter/kernels/join-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {
namespace {

/// The mean of a pair in one line is the processor's own.
struct SChromaPairSource {
    using Sample = std::uint8_t;
    static constexpr SLineShape kShape{1, 2};

    // Halves round up, so 10 and 13 give 12.
    static HWY_INLINE SPixels<Sample, 1> Load(const SLineJob& job, std::size_t x) {
        Bytes even, odd;
        hn::LoadInterleaved2(kBytes, job.in[0] + 2 * x, even, odd);
        return {{hn::AverageRound(even, odd)}};
    }
};

struct SChromaAverageSource {
    using Sample = std::uint8_t;
    static constexpr SLineShape kShape{2, 2};

    // Each half vector of output takes a whole vector of input from both lines.
    static HWY_INLINE SPixels<Sample, 1> Load(const SLineJob& job, std::size_t x) {
        return {{HighBytes(MeanInHighByte(job, x), MeanInHighByte(job, x + kVectorWords))}};
    }

    // Adding 2 rounds the mean of four, and the shift by 6 leaves it in the high byte, as dividing
    // by 4 and multiplying by 256 would. Samples 10, 11, 12 and 14 give 49 * 64 = 3136, whose high
    // byte is 12. The largest sum, 1022, gives 65408 and still fits in 16 bits.
    static HWY_INLINE Words MeanInHighByte(const SLineJob& job, std::size_t x) {
        const Bytes upper = LoadSamples<Sample>(job.in[0] + 2 * x);
        const Bytes lower = LoadSamples<Sample>(job.in[1] + 2 * x);
        return hn::ShiftLeft<6>(EvenBytes(upper) + OddBytes(upper) + EvenBytes(lower) + OddBytes(lower) + Splat(2));
    }
};

}  // namespace

// Any count other than 1 gets the kernel that also reads job.in[1].
LineKernel* SelectChromaAverageKernel(unsigned lines) {
    return lines == 1 ? ConvertLine<SChromaPairSource, SMonoSink<std::uint8_t>>
                      : ConvertLine<SChromaAverageSource, SMonoSink<std::uint8_t>>;
}

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Kavrel::ConverterImpl {

// The table of all targets' versions, from which the dispatch below picks by processor at run
// time.
HWY_EXPORT(SelectChromaAverageKernel);

LineKernel* SelectChromaAverageKernel(unsigned lines) {
    return HWY_DYNAMIC_DISPATCH(SelectChromaAverageKernel)(lines);
}

}  // namespace Kavrel::ConverterImpl
#endif
