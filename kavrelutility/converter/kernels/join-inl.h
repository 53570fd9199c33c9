// Joins a source to a sink. Both name their `Sample` type and their `kShape`. A source's `Load(job, x)` gives a vector
// of pixels from column x on.

#if defined(KAVREL_KERNELS_JOIN_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef KAVREL_KERNELS_JOIN_INL_H
#undef KAVREL_KERNELS_JOIN_INL_H
#else
#define KAVREL_KERNELS_JOIN_INL_H
#endif

#include <algorithm>
#include <type_traits>

#include "converter/kernels/sinks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {

/// The pixels of a step: one vector of bytes, or two of words.
constexpr std::size_t kStep = kVectorBytes;
static_assert(kStep <= kMaxStep);

template <std::size_t Channels>
HWY_INLINE SPixels<std::uint16_t, Channels> Shift(SPixels<std::uint16_t, Channels> pixels, Words factor) {
    for (Words& channel : pixels.channel) {
        channel = channel * factor;
    }
    return pixels;
}

template <std::size_t Channels>
HWY_INLINE SPixels<std::uint8_t, Channels> Narrow(const SPixels<std::uint16_t, Channels>& first,
                                                  const SPixels<std::uint16_t, Channels>& second) {
    SPixels<std::uint8_t, Channels> pixels{};
    for (std::size_t i = 0; i < Channels; ++i) {
        pixels.channel[i] = HighBytes(first.channel[i], second.channel[i]);
    }
    return pixels;
}

template <std::size_t Half, std::size_t Channels>
HWY_INLINE SPixels<std::uint16_t, Channels> Widen(const SPixels<std::uint8_t, Channels>& bytes) {
    SPixels<std::uint16_t, Channels> pixels{};
    for (std::size_t i = 0; i < Channels; ++i) {
        pixels.channel[i] = hn::PromoteTo(kWords, HalfOf<Half>(bytes.channel[i]));
    }
    return pixels;
}

/// Whether the source can give its pixels in zipped order, and the sink takes them so.
template <class Source, class Sink>
constexpr bool TakesZipped() {
    if constexpr (requires {
                      Source::LoadZipped;
                      Sink::template kTakesZipped<1>;
                  }) {
        using Pixels = decltype(Source::LoadZipped(SLineJob(), 0));
        return Sink::template kTakesZipped<std::extent_v<decltype(Pixels::channel)>>;
    }
    return false;
}

/// Whether source and sink hold the same channels in pixels of the same bytes, only in another order.
template <class Source, class Sink>
constexpr bool MovesBytes() {
    if constexpr (requires {
                      Source::kChannelsOfBytes;
                      Sink::kChannelsOfBytes;
                  }) {
        return sizeof(typename Source::Sample) == 1 && sizeof(typename Sink::Sample) == 1 &&
               Source::kChannelsOfBytes.size() == Sink::kChannelsOfBytes.size();
    }
    return false;
}

/// Byte j of a step's output is byte j + kMoves[j] of its input.
template <class Source, class Sink>
constexpr auto MakeByteMoves() {
    constexpr auto kFrom = Source::kChannelsOfBytes;
    constexpr auto kTo = Sink::kChannelsOfBytes;
    std::array<int, kTo.size()> moves{};
    for (std::size_t to = 0; to < kTo.size(); ++to) {
        for (std::size_t from = 0; from < kFrom.size(); ++from) {
            if (kFrom[from] == kTo[to]) {
                moves[to] = static_cast<int>(from) - static_cast<int>(to);
            }
        }
    }
    return moves;
}

/// All bytes of a step that move by `Move`, as a mask in bytes.
template <class Source, class Sink, int Move>
constexpr auto MakeMovingBytes() {
    constexpr auto kMoves = MakeByteMoves<Source, Sink>();
    std::array<std::uint8_t, kStep * kMoves.size()> moving{};
    for (std::size_t i = 0; i < moving.size(); ++i) {
        moving[i] = kMoves[i % kMoves.size()] == Move ? 0xFF : 0;
    }
    return moving;
}

/// A byte shuffle in place of taking channels apart and putting them together again. Bytes move by at most two within
/// their pixel, as red and blue do between RGB and BGR, and so stay within the step.
template <class Source, class Sink>
HWY_INLINE void MoveBytes(const SLineJob& job, std::size_t x) {
    constexpr auto kMoves = MakeByteMoves<Source, Sink>();
    constexpr std::size_t kVectors = kMoves.size();
    static_assert(std::all_of(kMoves.begin(), kMoves.end(), [](int move) { return move >= -2 && move <= 2; }));
    static constexpr auto kAhead = MakeMovingBytes<Source, Sink, 2>();
    static constexpr auto kBehind = MakeMovingBytes<Source, Sink, -2>();

    const std::uint8_t* from = job.in[0] + x * kVectors;
    Bytes in[kVectors];
    for (std::size_t i = 0; i < kVectors; ++i) {
        in[i] = LoadSamples<std::uint8_t>(from + i * kVectorBytes);
    }
    for (std::size_t i = 0; i < kVectors; ++i) {
        Bytes out = in[i];
        if constexpr (std::any_of(kMoves.begin(), kMoves.end(), [](int move) { return move != 0; })) {
            // The first and the last vector stand in for neighbours beyond the step, whose bytes are not taken.
            const Bytes before = in[i == 0 ? 0 : i - 1];
            const Bytes after = in[i + 1 == kVectors ? i : i + 1];
            const Bytes ahead = hn::CombineShiftRightBytes<2>(kBytes, NextBlocks(in[i], after), in[i]);
            const Bytes behind = hn::CombineShiftRightBytes<14>(kBytes, in[i], PreviousBlocks(before, in[i]));
            out = hn::IfThenElse(hn::MaskFromVec(hn::LoadU(kBytes, kAhead.data() + i * kVectorBytes)), ahead, out);
            out = hn::IfThenElse(hn::MaskFromVec(hn::LoadU(kBytes, kBehind.data() + i * kVectorBytes)), behind, out);
        }
        StoreSamples(out, job.out[0] + (x * kVectors + i * kVectorBytes));
    }
}

/// Whether the sink stores chroma for pairs of pixels.
template <class Sink>
constexpr bool kStoresPairs = requires {
    Sink::template StoreLone<1>;
};

/// A lone step is the one that a sink of pairs gets where the last pixel pairs with itself.
template <class Sink, bool Lone, class Pixels>
HWY_INLINE void Store(const Pixels& pixels, const SLineJob& job, std::size_t x) {
    if constexpr (Lone) {
        Sink::StoreLone(pixels, job, x);
    } else {
        Sink::Store(pixels, job, x);
    }
}

/// `factor` is two to the power of the job's left shift.
template <class Source, class Sink, bool Lone = false>
HWY_INLINE void ConvertStep(const SLineJob& job, std::size_t x, Words factor) {
    constexpr bool kFromBytes = sizeof(typename Source::Sample) == 1;
    constexpr bool kToBytes = sizeof(typename Sink::Sample) == 1;
    const std::size_t middle = x + kVectorWords;

    if constexpr (MovesBytes<Source, Sink>()) {
        MoveBytes<Source, Sink>(job, x);
    } else if constexpr (kFromBytes && kToBytes) {
        if constexpr (TakesZipped<Source, Sink>()) {
            Sink::StoreZipped(Source::LoadZipped(job, x), job, x);
        } else {
            Store<Sink, Lone>(Source::Load(job, x), job, x);
        }
    } else if constexpr (kFromBytes) {
        const auto pixels = Source::Load(job, x);
        Sink::Store(Shift(Widen<0>(pixels), factor), job, x);
        Sink::Store(Shift(Widen<1>(pixels), factor), job, middle);
    } else if constexpr (kToBytes) {
        Store<Sink, Lone>(Narrow(Shift(Source::Load(job, x), factor), Shift(Source::Load(job, middle), factor)), job,
                          x);
    } else {
        Sink::Store(Shift(Source::Load(job, x), factor), job, x);
        Sink::Store(Shift(Source::Load(job, middle), factor), job, middle);
    }
}

/// From which pixel on, from 2 to kStep, stores no longer straddle cache lines. It is even, to keep YUV pairs together.
/// Where no such pixel exists, the answer merely does not help.
template <class Sink>
HWY_INLINE std::size_t GetFirstAlignedPixel(const std::uint8_t* line) {
    // A pixel has 1, 2 or 4 bytes, or three times that. Modulo a vector's size, 43 undoes a factor of three.
    constexpr bool kTriples = Sink::kShape.pixelBytes % 3 == 0;
    constexpr std::size_t kPowerOfTwo = Sink::kShape.pixelBytes / (kTriples ? 3 : 1);
    const std::size_t pixelsBeyond = reinterpret_cast<std::uintptr_t>(line) / kPowerOfTwo * (kTriples ? 43 : 1);
    return kStep - pixelsBeyond % kStep / 2 * 2;
}

/// Asks for the cache lines of a step of one line, some way ahead.
template <std::size_t PixelBytes, bool ForWriting>
HWY_INLINE void Prefetch(const std::uint8_t* line, std::size_t x) {
    constexpr std::size_t kDistance = 2048;
    for (std::size_t offset = 0; offset < kStep * PixelBytes; offset += kCacheLine) {
        PrefetchAhead<ForWriting>(line + x * PixelBytes, kDistance + offset);
    }
}

/// A step of wide pixels loads many cache lines, and not in order. And the cache lines of an output are read before
/// they are written, which the processor starts too late where it also reads several lines or planes, each narrow
/// against the output. It does not see either coming. From a single line, or from pixels a third as wide as the
/// output's or wider, it keeps up with the output, and prefetching that only costs.
template <class Source, class Sink>
HWY_INLINE void PrefetchWidePixels(const SLineJob& job, std::size_t x) {
    if constexpr (Source::kShape.pixelBytes >= 6) {
        Prefetch<Source::kShape.pixelBytes, false>(job.in[0], x);
    }
    if constexpr (Source::kShape.lines > 1 && Sink::kShape.pixelBytes >= 3 * Source::kShape.pixelBytes) {
        Prefetch<Sink::kShape.pixelBytes, true>(job.out[0], x);
    }
}

template <class Source, class Sink>
void ConvertLine(const SLineJob& sharedJob) {
    // Pairs of pixels start at even pixels, and so must the steps of a sink that stores pairs.
    constexpr bool kPairs = kStoresPairs<Sink>;
    const std::size_t width = kPairs ? sharedJob.width / 2 * 2 : sharedJob.width;
    if (width < kStep) {
        if constexpr (kPairs) {
            ConvertShortLineOfPairs(ConvertLine<Source, Sink>, sharedJob, Source::kShape, kStep);
        } else {
            ConvertShortLine(ConvertLine<Source, Sink>, sharedJob, Source::kShape, Sink::kShape, kStep);
        }
        return;
    }
    // A store of bytes could change anything that others can reach. A copy stays in registers.
    const SLineJob job = sharedJob;
    const Words factor = Splat(1U << job.leftShift);

    // Steps may overlap, and then write some pixels twice: the second to reach alignment, and the last to end with the
    // line.
    const std::size_t last = width - kStep;
    std::size_t next = GetFirstAlignedPixel<Sink>(job.out[0]);
    for (std::size_t x = 0; x < width; x = next, next += kStep) {
        PrefetchWidePixels<Source, Sink>(job, x);
        ConvertStep<Source, Sink>(job, HWY_MIN(x, last), factor);
    }
    if constexpr (kPairs) {
        // A last pixel that pairs with itself is stored by a step that ends with it. Before the other steps, that would
        // take the line out of order, which the processor's prefetching does not follow.
        if (width != job.width || job.repeatLastPixel) {
            ConvertStep<Source, Sink, true>(job, job.width - kStep, factor);
        }
    }
}

/// Chooses the sink of pairs for the line.
template <class Source, bool FromRgb>
void ConvertLineOfPairs(const SLineJob& job) {
    switch (job.chromaPairs) {
    case EChromaPairs::Means:
        return ConvertLine<Source, SChromaPairsSink<FromRgb, EChromaPairs::Means>>(job);
    case EChromaPairs::Sums:
        return ConvertLine<Source, SChromaPairsSink<FromRgb, EChromaPairs::Sums>>(job);
    case EChromaPairs::MeansWithAbove:
        return ConvertLine<Source, SChromaPairsSink<FromRgb, EChromaPairs::MeansWithAbove>>(job);
    }
}

/// The kernels of a source, as a table by sink.
template <class Source>
LineKernel* SelectSink(ESink sink) {
    using std::uint16_t, std::uint8_t;
    switch (sink) {
    // clang-format off
    case ESink::Mono8:    return ConvertLine<Source, SMonoSink<uint8_t>>;
    case ESink::Mono16:   return ConvertLine<Source, SMonoSink<uint16_t>>;
    case ESink::Rgb8:     return ConvertLine<Source, SInterleavedSink<uint8_t, EOrder::Rgb>>;
    case ESink::Bgr8:     return ConvertLine<Source, SInterleavedSink<uint8_t, EOrder::Bgr>>;
    case ESink::Bgra8:    return ConvertLine<Source, SBgraSink>;
    case ESink::Rgb16:    return ConvertLine<Source, SInterleavedSink<uint16_t, EOrder::Rgb>>;
    case ESink::Planes8:  return ConvertLine<Source, SPlanesSink<uint8_t>>;
    case ESink::Planes16: return ConvertLine<Source, SPlanesSink<uint16_t>>;
    case ESink::YCbCr:    return ConvertLine<Source, SYCbCrSink>;
    case ESink::YCbCrPairs: return ConvertLineOfPairs<Source, true>;
        // clang-format on
    }
    return nullptr;
}

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
