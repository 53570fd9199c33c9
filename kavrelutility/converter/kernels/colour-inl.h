// The formulas from RGB to grey and to YCbCr.

#if defined(KAVREL_KERNELS_COLOUR_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef KAVREL_KERNELS_COLOUR_INL_H
#undef KAVREL_KERNELS_COLOUR_INL_H
#else
#define KAVREL_KERNELS_COLOUR_INL_H
#endif

#include <kavrel/internal/pixeltypetable.h>

#include <bit>

#include "converter/kernels/vectors-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {

/// (2 R + 5 G + B) >> 3, without widening.
///
/// That is three means, each rounded down: of G and B, of that and R, and of that and G. The processor's mean rounds
/// up, which on inverted values rounds down.
template <class Sample, std::size_t Channels>
HWY_INLINE Vector<Sample> RgbToGrey(const SPixels<Sample, Channels>& pixels) {
    if constexpr (Channels == 1) {
        return pixels.channel[0];
    } else {
        const auto green = hn::Not(pixels.channel[1]);
        const auto greenAndBlue = hn::AverageRound(green, hn::Not(pixels.channel[2]));
        return hn::Not(hn::AverageRound(green, hn::AverageRound(hn::Not(pixels.channel[0]), greenAndBlue)));
    }
}

// Full-range BT.601. These formulas in double precision, each result truncated, define the bytes:
//
//     Y  = ((0.587 G + 0.299 R) + 0.114 B) + 0.5
//     Cb = (0.5 B - (0.331264 G + 0.168736 R)) + 128
//     Cr = ((0.5 R - 0.418688 G) - 0.081312 B) + 128
//
// They agree with exact arithmetic, which fits in 16-bit lanes, except where Y is exactly a whole number: there the
// rounding of the doubles decides. One colour in a thousand is such a tie.

/// 128 + floor(own / 2 - weight * other), where both arguments are a colour less green.
HWY_INLINE Words ExactChroma(Words own, Words other, double weight) {
    // Sixteen bits of the doubled weight give the exact floor for every difference of two bytes.
    const SignedWords factor = hn::Set(kSignedWords, static_cast<std::int16_t>(-2 * weight * 65536));
    return hn::ShiftRight<1>(own + Unsigned(hn::MulHigh(Signed(other), factor)) + Splat(2 * kNeutralChroma));
}

struct SExactYCbCr {
    Words y, cb, cr;
    /// Zero in the lanes where Y is a tie.
    Words remainder;
};

HWY_INLINE SExactYCbCr ExactYCbCr(Words red, Words green, Words blue) {
    const Words r = red - green;
    const Words b = blue - green;

    // 1000 Y = 125 (8 G + 2 r + b) + (49 r - 11 b + 500). The bias keeps the second term positive.
    constexpr unsigned kBias = 120;
    constexpr unsigned kReciprocal = (1U << 22) / 125 + 1;
    const Words rest = Times(r, 49) - Times(b, 11) + Splat(500 + 125 * kBias);
    const Words quotient = hn::ShiftRight<6>(hn::MulHigh(rest, Splat(kReciprocal)));
    const Words eighths = hn::ShiftLeft<3>(green) + r + r + b + quotient - Splat(kBias);

    return {hn::ShiftRight<3>(eighths), ExactChroma(b, r, 0.168736), ExactChroma(r, b, 0.081312),
            (rest - Times(quotient, 125)) | (eighths & Splat(7))};
}

/// Works out luma anew, in doubles, around each pair of pixels that has its bit set in `tiedPairs`.
HWY_INLINE Bytes SettleTies(Bytes exactLuma, std::uint64_t tiedPairs, Bytes red, Bytes green, Bytes blue) {
    constexpr Tag<double> kDoubles;
    constexpr hn::Rebind<std::int32_t, Tag<double>> kIntegers;
    constexpr hn::Rebind<std::uint8_t, Tag<double>> kFewBytes;

    std::uint8_t colours[3][kVectorBytes];
    StoreSamples(red, colours[0]);
    StoreSamples(green, colours[1]);
    StoreSamples(blue, colours[2]);
    std::uint8_t luma[kVectorBytes];
    StoreSamples(exactLuma, luma);
    while (tiedPairs != 0) {
        constexpr std::size_t kGroup = hn::MaxLanes(kDoubles);
        const std::size_t i = 2 * std::countr_zero(tiedPairs) / kGroup * kGroup;
        tiedPairs &= ~std::uint64_t{0} << (i + kGroup) / 2;

        const auto r = hn::PromoteTo(kDoubles, hn::PromoteTo(kIntegers, hn::LoadU(kFewBytes, colours[0] + i)));
        const auto g = hn::PromoteTo(kDoubles, hn::PromoteTo(kIntegers, hn::LoadU(kFewBytes, colours[1] + i)));
        const auto b = hn::PromoteTo(kDoubles, hn::PromoteTo(kIntegers, hn::LoadU(kFewBytes, colours[2] + i)));
        const auto y = ((hn::Set(kDoubles, 0.587) * g + hn::Set(kDoubles, 0.299) * r) + hn::Set(kDoubles, 0.114) * b) +
                       hn::Set(kDoubles, 0.5);
        hn::StoreU(hn::DemoteTo(kFewBytes, hn::DemoteTo(kIntegers, y)), kFewBytes, luma + i);
    }
    return LoadSamples<std::uint8_t>(luma);
}

/// Luma, and chroma as a sink takes it.
template <class Chroma>
struct SLumaAndChroma {
    Bytes luma;
    Chroma cb, cr;
};

/// `combine(even, odd)` makes a sink's chroma from the words of the even and of the odd pixels, which are the pairs of
/// subsampled chroma.
template <std::size_t Channels, class Combine>
HWY_INLINE auto RgbToYCbCr(const SPixels<std::uint8_t, Channels>& pixels, Combine combine) {
    using Chroma = decltype(combine(Words(), Words()));
    if constexpr (Channels == 1) {
        const Words neutral = Splat(kNeutralChroma);
        const Chroma chroma = combine(neutral, neutral);
        return SLumaAndChroma<Chroma>{pixels.channel[0], chroma, chroma};
    } else {
        const Bytes red = pixels.channel[0];
        const Bytes green = pixels.channel[1];
        const Bytes blue = pixels.channel[2];
        const SExactYCbCr even = ExactYCbCr(EvenBytes(red), EvenBytes(green), EvenBytes(blue));
        const SExactYCbCr odd = ExactYCbCr(OddBytes(red), OddBytes(green), OddBytes(blue));

        Bytes luma = JoinBytes(even.y, odd.y);
        const auto ties = hn::Min(Signed(even.remainder), Signed(odd.remainder)) == hn::Zero(kSignedWords);
        if (HWY_UNLIKELY(!hn::AllFalse(kSignedWords, ties))) {
            std::uint64_t tiedPairs = 0;
            hn::StoreMaskBits(kSignedWords, ties, reinterpret_cast<std::uint8_t*>(&tiedPairs));
            luma = SettleTies(luma, tiedPairs, red, green, blue);
        }
        return SLumaAndChroma<Chroma>{luma, combine(even.cb, odd.cb), combine(even.cr, odd.cr)};
    }
}

template <std::size_t Channels>
HWY_INLINE SPixels<std::uint8_t, 3> RgbToYCbCr(const SPixels<std::uint8_t, Channels>& pixels) {
    if constexpr (Channels == 1) {
        const Bytes neutral = hn::Set(kBytes, kNeutralChroma);
        return {{pixels.channel[0], neutral, neutral}};
    } else {
        const auto ycc = RgbToYCbCr(pixels, [](Words even, Words odd) { return JoinBytes(even, odd); });
        return {{ycc.luma, ycc.cb, ycc.cr}};
    }
}

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
