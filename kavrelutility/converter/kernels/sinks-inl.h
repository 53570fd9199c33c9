// The sinks: how a vector of pixels is stored. `x` counts pixels from the start of the line.

#if defined(KAVREL_KERNELS_SINKS_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef KAVREL_KERNELS_SINKS_INL_H
#undef KAVREL_KERNELS_SINKS_INL_H
#else
#define KAVREL_KERNELS_SINKS_INL_H
#endif

#include "converter/kernels/colour-inl.h"
#include "converter/kernels/shortline.h"

#include <array>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {

enum class EOrder { Rgb, Bgr };

/// The channel that each byte of an interleaved pixel of bytes holds: red, green and blue are 0, 1 and 2.
template <std::size_t Channels, EOrder Order>
constexpr std::array<std::uint8_t, Channels> MakeChannelsOfBytes() {
    std::array<std::uint8_t, Channels> channels{};
    for (std::size_t i = 0; i < Channels; ++i) {
        channels[i] = static_cast<std::uint8_t>(Order == EOrder::Bgr && i < 3 ? 2 - i : i);
    }
    return channels;
}

/// `InHalves` as for StoreSamples.
template <class SampleType, bool InHalves = false>
struct SMonoSink {
    using Sample = SampleType;
    static constexpr SLineShape kShape{1, sizeof(Sample)};

    template <std::size_t Channels>
    static HWY_INLINE void Store(const SPixels<Sample, Channels>& pixels, const SLineJob& job, std::size_t x) {
        StoreSamples<InHalves>(RgbToGrey(pixels), job.out[0] + x * sizeof(Sample));
    }
};

template <class SampleType, EOrder Order>
struct SInterleavedSink {
    using Sample = SampleType;
    static constexpr SLineShape kShape{1, 3 * sizeof(Sample)};
    static constexpr auto kChannelsOfBytes = MakeChannelsOfBytes<3, Order>();

    template <std::size_t Channels>
    static HWY_INLINE void Store(const SPixels<Sample, Channels>& pixels, const SLineJob& job, std::size_t x) {
        constexpr std::size_t kFirst = Order == EOrder::Rgb ? 0 : 2;
        StoreTriples<Sample>(pixels.Colour(kFirst), pixels.Colour(1), pixels.Colour(2 - kFirst),
                             job.out[0] + x * kShape.pixelBytes);
    }
};

/// Gathers groups of four bytes: group i of the result is group `Order()[i]` of `bytes`.
template <auto Order>
HWY_INLINE Bytes PermuteGroups(Bytes bytes) {
    constexpr Tag<std::int32_t> kGroups;
    static constexpr auto kOrder = Order();
    return hn::BitCast(kBytes,
                       hn::TableLookupLanes(hn::BitCast(kGroups, bytes), hn::SetTableIndices(kGroups, kOrder.data())));
}

/// Pixels of four bytes are stored by interleaving the lower and then the upper halves of 128-bit blocks. Those of the
/// first quarter of every block make the first vector of the result, and so on. Pixels in this "zipped" order therefore
/// come out in sequence without moving a block: group j of four pixels lies in quarter j / blocks of block j % blocks.
constexpr auto MakeZippedOrder() {
    constexpr std::size_t kBlocks = kVectorBytes / 16;
    std::array<std::int32_t, kVectorBytes / 4> order{};
    for (std::size_t block = 0; block < kBlocks; ++block) {
        for (std::size_t quarter = 0; quarter < 4; ++quarter) {
            order[4 * block + quarter] = static_cast<std::int32_t>(kBlocks * quarter + block);
        }
    }
    return order;
}

/// Bytes in sequence to zipped order. With one block, that is the same.
HWY_INLINE Bytes Zip(Bytes bytes) {
    if constexpr (kVectorBytes == 16) {
        return bytes;
    } else {
        return PermuteGroups<MakeZippedOrder>(bytes);
    }
}

struct SBgraSink {
    using Sample = std::uint8_t;
    static constexpr SLineShape kShape{1, 4};
    /// Of grey, AVX-512 stores half vectors instead.
    template <std::size_t Channels>
    static constexpr bool kTakesZipped = Channels != 1 || kVectorBytes != 64;

    template <std::size_t Channels>
    static HWY_INLINE void Store(const SPixels<Sample, Channels>& pixels, const SLineJob& job, std::size_t x) {
        const Bytes alpha = Channels == 4 ? pixels.channel[Channels - 1] : hn::Set(kBytes, 255);
        std::uint8_t* to = job.out[0] + 4 * x;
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

    /// The same for pixels in zipped order.
    template <std::size_t Channels>
    static HWY_INLINE void StoreZipped(const SPixels<Sample, Channels>& pixels, const SLineJob& job, std::size_t x) {
        const Bytes alpha = Channels == 4 ? pixels.channel[Channels - 1] : hn::Set(kBytes, 255);
        const Bytes blueAndGreen[] = {hn::InterleaveLower(pixels.Colour(2), pixels.Colour(1)),
                                      hn::InterleaveUpper(kBytes, pixels.Colour(2), pixels.Colour(1))};
        const Bytes redAndAlpha[] = {hn::InterleaveLower(pixels.Colour(0), alpha),
                                     hn::InterleaveUpper(kBytes, pixels.Colour(0), alpha)};
        std::uint8_t* to = job.out[0] + 4 * x;
        for (std::size_t half = 0; half < 2; ++half) {
            const Words first = hn::BitCast(kWords, blueAndGreen[half]);
            const Words second = hn::BitCast(kWords, redAndAlpha[half]);
            StoreSamples(hn::InterleaveLower(first, second), to + 2 * half * kVectorBytes);
            StoreSamples(hn::InterleaveUpper(kWords, first, second), to + (2 * half + 1) * kVectorBytes);
        }
    }
};

template <class SampleType>
struct SPlanesSink {
    using Sample = SampleType;
    static constexpr SLineShape kShape{3, sizeof(Sample)};

    template <std::size_t Channels>
    static HWY_INLINE void Store(const SPixels<Sample, Channels>& pixels, const SLineJob& job, std::size_t x) {
        for (std::size_t i = 0; i < 3; ++i) {
            StoreSamples(pixels.Colour(i), job.out[i] + x * sizeof(Sample));
        }
    }
};

/// Three lines of full width.
struct SYCbCrSink : SPlanesSink<std::uint8_t> {
    template <std::size_t Channels>
    static HWY_INLINE void Store(const SPixels<Sample, Channels>& pixels, const SLineJob& job, std::size_t x) {
        SPlanesSink::Store(RgbToYCbCr(pixels), job, x);
    }
};

/// Chroma for pairs of pixels from `pair` on, as words or as their low bytes, which must hold 0 to 255. Or only the
/// last of them.
template <class Sample, bool LastOnly>
HWY_INLINE void StoreChromaSamples(Words samples, std::uint8_t* line, std::size_t pair) {
    if constexpr (LastOnly) {
        const auto last = static_cast<Sample>(hn::ExtractLane(samples, kVectorWords - 1));
        std::memcpy(line + (pair + kVectorWords - 1) * sizeof(Sample), &last, sizeof(Sample));
    } else if constexpr (sizeof(Sample) == 2) {
        StoreSamples(samples, line + 2 * pair);
    } else {
        hn::StoreU(hn::DemoteTo(kHalfBytes, Signed(samples)), kHalfBytes, line + pair);
    }
}

/// YCbCr whose chroma has a sample for each pair of pixels, stored as `Pairs` says. The even and the odd lanes of words
/// hold the two pixels of each pair. From RGB, or else from YCbCr.
template <bool FromRgb, EChromaPairs Pairs>
struct SChromaPairsSink {
    using Sample = std::uint8_t;
    /// Of the luma line.
    static constexpr SLineShape kShape{1, 1};

    template <std::size_t Channels>
    static HWY_INLINE void Store(const SPixels<Sample, Channels>& pixels, const SLineJob& job, std::size_t x) {
        StorePairs<false>(pixels, job, x, x / 2, [](Words even, Words odd) { return even + odd; });
    }

    /// For a step that ends with a last pixel which pairs with itself, after the other steps. Each odd pixel stands for
    /// a pair of its own, one pair further on than the step's first one: the last, in the last lane, is then in its
    /// place, and only its chroma is stored.
    template <std::size_t Channels>
    static HWY_INLINE void StoreLone(const SPixels<Sample, Channels>& pixels, const SLineJob& job, std::size_t x) {
        StorePairs<true>(pixels, job, x, x / 2 + 1, [](Words, Words odd) { return odd + odd; });
    }

private:
    /// Luma from pixel `x` on, and chroma from `pair` on, whose sums `sum(even, odd)` gives.
    template <bool LastOnly, std::size_t Channels, class Sum>
    static HWY_INLINE void StorePairs(const SPixels<Sample, Channels>& pixels, const SLineJob& job, std::size_t x,
                                      std::size_t pair, Sum sum) {
        if constexpr (FromRgb) {
            const auto ycc = RgbToYCbCr(pixels, sum);
            StoreSamples(ycc.luma, job.out[0] + x);
            StoreChroma<LastOnly>(job, pair, {ycc.cb, ycc.cr});
        } else {
            const Bytes cb = pixels.channel[1];
            const Bytes cr = pixels.channel[2];
            StoreSamples(pixels.channel[0], job.out[0] + x);
            StoreChroma<LastOnly>(job, pair, {sum(EvenBytes(cb), OddBytes(cb)), sum(EvenBytes(cr), OddBytes(cr))});
        }
    }

    /// `sums` holds the sums of the pairs of Cb and of Cr, from `pair` on.
    template <bool LastOnly>
    static HWY_INLINE void StoreChroma(const SLineJob& job, std::size_t pair, const std::array<Words, 2>& sums) {
        for (std::size_t i = 0; i < 2; ++i) {
            std::uint8_t* to = job.out[i + 1];
            if constexpr (Pairs == EChromaPairs::Sums) {
                StoreChromaSamples<std::uint16_t, LastOnly>(sums[i], to, pair);
            } else if constexpr (Pairs == EChromaPairs::Means) {
                StoreChromaSamples<std::uint8_t, LastOnly>(hn::ShiftRight<1>(sums[i] + Splat(1)), to, pair);
            } else {
                const Words above = LoadSamples<std::uint16_t>(job.chromaAbove[i] + 2 * pair);
                StoreChromaSamples<std::uint8_t, LastOnly>(hn::ShiftRight<2>(sums[i] + above + Splat(2)), to, pair);
            }
        }
    }
};

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
