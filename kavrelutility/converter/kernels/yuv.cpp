// YUV lines, in which two pixels share one Cb and one Cr.

#include "converter/kernels/linekernel.h"

#include <array>
#include <cmath>

#include "converter/kernels/targets.h"
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "converter/kernels/yuv.cpp"
#include <hwy/foreach_target.h>

#include "converter/kernels/join-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {
namespace {

/// A lane for each pixel. `chroma` alternates between Cb and Cr.
template <class Sample>
struct SLumaAndChroma {
    Vector<Sample> luma, chroma;
};

/// The eights of bytes of the two halves of a vector, interleaved: eight k of the result is eight k / 2 of the lower
/// half, or of the upper one if k is odd. As groups of four bytes. A vector of one block does without.
[[maybe_unused]] constexpr auto MakeHalvesInterleaved() {
    std::array<std::int32_t, kVectorBytes / 4> order{};
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<std::int32_t>(i / 4 * 2 + i / 2 % 2 * order.size() / 2 + i % 2);
    }
    return order;
}

/// Luma and chroma bytes take turns in one line.
template <std::size_t LumaByte>
struct SPackedLayout {
    static constexpr SLineShape kShape{1, 2};

    static HWY_INLINE SLumaAndChroma<std::uint8_t> LoadBytes(const SLineJob& job, std::size_t x) {
        Bytes bytes[2];
        hn::LoadInterleaved2(kBytes, job.in[0] + 2 * x, bytes[0], bytes[1]);
        return {bytes[LumaByte], bytes[1 - LumaByte]};
    }

    /// With the loads of LoadSamples, which luma alone gains from beyond the nearest caches and in them. The other
    /// sinks of bytes lost 3 to 5 % with them.
    static HWY_INLINE Bytes LoadLuma(const SLineJob& job, std::size_t x) {
        const Bytes first = LoadSamples<std::uint8_t>(job.in[0] + 2 * x);
        const Bytes second = LoadSamples<std::uint8_t>(job.in[0] + 2 * x + kVectorBytes);
        return LumaByte == 0 ? hn::ConcatEven(kBytes, second, first) : hn::ConcatOdd(kBytes, second, first);
    }

    /// Each block takes a quarter of its pixels from each quarter of the two vectors, in eights. Within it, the bytes
    /// of each eight are then sorted into luma and chroma.
    static HWY_INLINE SLumaAndChroma<std::uint8_t> LoadBytesZipped(const SLineJob& job, std::size_t x) {
        constexpr std::array<std::uint8_t, 16> kSorted = {LumaByte,     LumaByte + 2,  LumaByte + 4,  LumaByte + 6,
                                                          LumaByte + 8, LumaByte + 10, LumaByte + 12, LumaByte + 14,
                                                          1 - LumaByte, 3 - LumaByte,  5 - LumaByte,  7 - LumaByte,
                                                          9 - LumaByte, 11 - LumaByte, 13 - LumaByte, 15 - LumaByte};
        constexpr Tag<std::uint64_t> kEights;
        Vector<std::uint64_t> sorted[2];
        for (std::size_t i = 0; i < 2; ++i) {
            Bytes bytes = LoadSamples<std::uint8_t>(job.in[0] + 2 * x + i * kVectorBytes);
            if constexpr (kVectorBytes != 16) {
                bytes = PermuteGroups<MakeHalvesInterleaved>(bytes);
            }
            sorted[i] = hn::BitCast(kEights, hn::TableLookupBytes(bytes, LoadInEveryBlock<kSorted>()));
        }
        return {hn::BitCast(kBytes, hn::InterleaveLower(sorted[0], sorted[1])),
                hn::BitCast(kBytes, hn::InterleaveUpper(kEights, sorted[0], sorted[1]))};
    }

    static HWY_INLINE SLumaAndChroma<std::uint16_t> LoadWords(const SLineJob& job, std::size_t x) {
        const Bytes bytes = LoadSamples<std::uint8_t>(job.in[0] + 2 * x);
        const Words words[] = {EvenBytes(bytes), OddBytes(bytes)};
        return {words[LumaByte], words[1 - LumaByte]};
    }
};

struct SSemiPlanarLayout {
    static constexpr SLineShape kShape{2, 1};

    /// Whole: with AVX-512 on Zen 5, halves took up to a quarter longer to the planar outputs, and no sink gained.
    static HWY_INLINE SLumaAndChroma<std::uint8_t> LoadBytes(const SLineJob& job, std::size_t x) {
        return {LoadCachedSamples<std::uint8_t>(job.in[0] + x), LoadCachedSamples<std::uint8_t>(job.in[1] + x)};
    }

    static HWY_INLINE Bytes LoadLuma(const SLineJob& job, std::size_t x) { return LoadBytes(job, x).luma; }

    static HWY_INLINE SLumaAndChroma<std::uint16_t> LoadWords(const SLineJob& job, std::size_t x) {
        return {hn::PromoteTo(kWords, hn::LoadU(kHalfBytes, job.in[0] + x)),
                hn::PromoteTo(kWords, hn::LoadU(kHalfBytes, job.in[1] + x))};
    }

    /// A pair's chroma takes as many bytes as its luma, so both move alike.
    static HWY_INLINE SLumaAndChroma<std::uint8_t> LoadBytesZipped(const SLineJob& job, std::size_t x) {
        const auto [luma, chroma] = LoadBytes(job, x);
        return {Zip(luma), Zip(chroma)};
    }
};

// Full-range BT.601 with eight fraction bits. Each chroma term is round(coefficient * 256 * (sample - 128)).
constexpr double kCrToRed = 1.402;
constexpr double kCrToGreen = 0.714136286;
constexpr double kCbToGreen = 0.344136;
constexpr double kCbToBlue = 1.772;

/// For a coefficient between -1 and 1. Fifteen bits of its fraction round every sample as the coefficient itself does.
HWY_INLINE Words ChromaTerm(Words centred, double coefficient) {
    const auto whole = static_cast<int>(std::floor(coefficient * 256));
    const auto fraction = static_cast<unsigned>(std::round((coefficient * 256 - whole) * 32768));
    return Times(centred, whole) + Unsigned(hn::MulFixedPoint15(Signed(centred), Signed(SplatOpaque(fraction))));
}

/// What chroma adds to one colour, with a half for rounding. That takes 17 bits, so it is kept in two parts.
struct SOffset {
    SignedWords whole;
    /// In the low byte. Only words need it, and for bytes the compiler drops it.
    Words fraction;
};

struct SColourOffsets {
    SOffset colour[3];
};

/// `wholes` and `rest` / 256, where the rest fits in a signed word. `half` holds 128 in every lane.
HWY_INLINE SOffset MakeOffset(Words wholes, Words rest, Words half) {
    const Words rounded = rest + half;
    return {Signed(wholes) + hn::ShiftRight<8>(Signed(rounded)), rounded};
}

HWY_INLINE SColourOffsets ComputeOffsets(Words cbSamples, Words crSamples) {
    // Neutral chroma and the half for rounding are the same. Hidden, they share a register, which the step is short of.
    static_assert(kNeutralChroma == 128);
    const Words half = SplatOpaque(128);
    const Words cb = cbSamples - half;
    const Words cr = crSamples - half;
    return {{MakeOffset(cr, ChromaTerm(cr, kCrToRed - 1), half),
             MakeOffset(hn::Zero(kWords) - cr, ChromaTerm(cr, 1 - kCrToGreen) + ChromaTerm(cb, -kCbToGreen), half),
             MakeOffset(cb, ChromaTerm(cb, kCbToBlue - 1), half)}};
}

/// The low byte of each word, twice.
HWY_INLINE Bytes ForBothPixels(Words ofPair) {
    constexpr std::array<std::uint8_t, 16> kLowBytes = {0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14};
    return hn::TableLookupBytes(ofPair, LoadInEveryBlock<kLowBytes>());
}

template <class Layout, class SampleType>
struct SYuvSource {
    using Sample = SampleType;
    static constexpr SLineShape kShape = Layout::kShape;
};

template <class Layout>
struct SLumaSource : SYuvSource<Layout, std::uint8_t> {
    static HWY_INLINE SPixels<std::uint8_t, 1> Load(const SLineJob& job, std::size_t x) {
        return {{Layout::LoadLuma(job, x)}};
    }
};

template <class Layout>
struct SYCbCrSource : SYuvSource<Layout, std::uint8_t> {
    static HWY_INLINE SPixels<std::uint8_t, 3> Load(const SLineJob& job, std::size_t x) {
        const auto [luma, chroma] = Layout::LoadBytes(job, x);
        return {{luma, ForBothPixels(EvenBytes(chroma)), ForBothPixels(OddBytes(chroma))}};
    }
};

/// The offsets are worked out once for each pair of pixels, and then applied to all bytes at once. Within 128-bit
/// blocks, pixels may come in any order that keeps pairs together.
template <class Layout>
struct SRgb8Source : SYuvSource<Layout, std::uint8_t> {
    static HWY_INLINE SPixels<std::uint8_t, 3> Load(const SLineJob& job, std::size_t x) {
        return ToRgb(Layout::LoadBytes(job, x));
    }

    static HWY_INLINE SPixels<std::uint8_t, 3> LoadZipped(const SLineJob& job, std::size_t x) {
        return ToRgb(Layout::LoadBytesZipped(job, x));
    }

    static HWY_INLINE SPixels<std::uint8_t, 3> ToRgb(const SLumaAndChroma<std::uint8_t>& samples) {
        const SColourOffsets offsets = ComputeOffsets(EvenBytes(samples.chroma), OddBytes(samples.chroma));

        SPixels<std::uint8_t, 3> pixels{};
        for (std::size_t i = 0; i < 3; ++i) {
            const SignedWords up = hn::Max(offsets.colour[i].whole, hn::Zero(kSignedWords));
            const SignedWords down = up - offsets.colour[i].whole;
            pixels.channel[i] = hn::SaturatedSub(hn::SaturatedAdd(samples.luma, ForBothPixels(Unsigned(up))),
                                                 ForBothPixels(Unsigned(down)));
        }
        return pixels;
    }
};

/// The fraction bits are the low byte.
template <class Layout>
struct SRgb16Source : SYuvSource<Layout, std::uint16_t> {
    static HWY_INLINE SPixels<std::uint16_t, 3> Load(const SLineJob& job, std::size_t x) {
        const auto [luma, chroma] = Layout::LoadWords(job, x);
        const Words swapped = hn::BitCast(kWords, hn::RotateRight<16>(hn::BitCast(Tag<std::uint32_t>(), chroma)));
        const SColourOffsets offsets = ComputeOffsets(hn::OddEven(swapped, chroma), hn::OddEven(chroma, swapped));

        SPixels<std::uint16_t, 3> pixels{};
        for (std::size_t i = 0; i < 3; ++i) {
            const SignedWords whole = Signed(luma) + offsets.colour[i].whole;
            const Words value = hn::OrAnd(hn::ShiftLeft<8>(Unsigned(whole)), offsets.colour[i].fraction, Splat(0xFF));
            const Words tooHigh = Unsigned(hn::ShiftRight<15>(Signed(Splat(255)) - whole));
            pixels.channel[i] = hn::AndNot(Unsigned(hn::ShiftRight<15>(whole)), value | tooHigh);
        }
        return pixels;
    }
};

template <class Layout>
LineKernel* SelectYuvSink(ESink sink) {
    using std::uint16_t, std::uint8_t;
    switch (sink) {
    // clang-format off
    case ESink::Mono8:    return ConvertLine<SLumaSource<Layout>,  SMonoSink<uint8_t>>;
    case ESink::Mono16:   return ConvertLine<SLumaSource<Layout>,  SMonoSink<uint16_t>>;
    case ESink::Rgb8:     return ConvertLine<SRgb8Source<Layout>,  SInterleavedSink<uint8_t, EOrder::Rgb>>;
    case ESink::Bgr8:     return ConvertLine<SRgb8Source<Layout>,  SInterleavedSink<uint8_t, EOrder::Bgr>>;
    case ESink::Bgra8:    return ConvertLine<SRgb8Source<Layout>,  SBgraSink>;
    case ESink::Rgb16:    return ConvertLine<SRgb16Source<Layout>, SInterleavedSink<uint16_t, EOrder::Rgb>>;
    case ESink::Planes8:  return ConvertLine<SRgb8Source<Layout>,  SPlanesSink<uint8_t>>;
    case ESink::Planes16: return ConvertLine<SRgb16Source<Layout>, SPlanesSink<uint16_t>>;
    case ESink::YCbCr:    return ConvertLine<SYCbCrSource<Layout>, SPlanesSink<uint8_t>>;
    case ESink::YCbCrPairs: return ConvertLineOfPairs<SYCbCrSource<Layout>, false>;
        // clang-format on
    }
    return nullptr;
}

}  // namespace

LineKernel* SelectYuvKernel(EYuvSource source, ESink sink) {
    if (source == EYuvSource::SemiPlanar) {
        return SelectYuvSink<SSemiPlanarLayout>(sink);
    }
    return source == EYuvSource::Uyvy ? SelectYuvSink<SPackedLayout<1>>(sink) : SelectYuvSink<SPackedLayout<0>>(sink);
}

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Kavrel::ConverterImpl {

HWY_EXPORT(SelectYuvKernel);

LineKernel* SelectYuvKernel(EYuvSource source, ESink sink) {
    return HWY_DYNAMIC_DISPATCH(SelectYuvKernel)(source, sink);
}

}  // namespace Kavrel::ConverterImpl
#endif
