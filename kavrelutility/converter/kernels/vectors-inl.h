// The vector types of the kernels, and the small operations that they share.

#if defined(KAVREL_KERNELS_VECTORS_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef KAVREL_KERNELS_VECTORS_INL_H
#undef KAVREL_KERNELS_VECTORS_INL_H
#else
#define KAVREL_KERNELS_VECTORS_INL_H
#endif

#include <hwy/highway.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

template <class Lane>
using Tag = hn::ScalableTag<Lane>;
template <class Lane>
using Vector = hn::Vec<Tag<Lane>>;

constexpr Tag<std::uint8_t> kBytes;
constexpr hn::Half<Tag<std::uint8_t>> kHalfBytes;
constexpr Tag<std::uint16_t> kWords;
constexpr Tag<std::int16_t> kSignedWords;
using Bytes = Vector<std::uint8_t>;
using Words = Vector<std::uint16_t>;
using SignedWords = Vector<std::int16_t>;

constexpr std::size_t kVectorBytes = hn::MaxLanes(kBytes);
constexpr std::size_t kVectorWords = hn::MaxLanes(kWords);

/// One load, for bytes that a prefetch or the loads before have brought into the nearest cache.
template <class Lane>
HWY_INLINE Vector<Lane> LoadCachedSamples(const std::uint8_t* from) {
    return hn::BitCast(Tag<Lane>(), hn::LoadU(kBytes, from));
}

template <class Lane>
HWY_INLINE Vector<Lane> LoadSamples(const std::uint8_t* from) {
    // A 512-bit load that straddles two cache lines waits longer for them, from beyond the nearest caches, than its
    // halves do. Steps are aligned to the output, so the loads of a source of other pixels mostly straddle.
    if constexpr (kVectorBytes == 64) {
        return hn::BitCast(Tag<Lane>(), hn::Combine(kBytes, hn::LoadU(kHalfBytes, from + kVectorBytes / 2),
                                                    hn::LoadU(kHalfBytes, from)));
    }
    return LoadCachedSamples<Lane>(from);
}

/// `InHalves` stores a 512-bit vector as two of 256 bits.
template <bool InHalves = false, class V>
HWY_INLINE void StoreSamples(V samples, std::uint8_t* to) {
    const Bytes bytes = hn::BitCast(kBytes, samples);
    if constexpr (InHalves && kVectorBytes == 64) {
        hn::StoreU(hn::LowerHalf(kHalfBytes, bytes), kHalfBytes, to);
        hn::StoreU(hn::UpperHalf(kHalfBytes, bytes), kHalfBytes, to + kVectorBytes / 2);
    } else {
        hn::StoreU(bytes, kBytes, to);
    }
}

// The portable target goes through the typed pointer, which must not be odd. All others only take its address.
constexpr bool kNeedsAlignedSamples = HWY_TARGET == HWY_EMU128;

template <class Lane>
HWY_INLINE void LoadTriples(const std::uint8_t* from, Vector<Lane>& a, Vector<Lane>& b, Vector<Lane>& c) {
    if constexpr (kNeedsAlignedSamples) {
        Lane samples[3 * kVectorBytes / sizeof(Lane)];
        std::memcpy(samples, from, sizeof samples);
        hn::LoadInterleaved3(Tag<Lane>(), samples, a, b, c);
    } else {
        hn::LoadInterleaved3(Tag<Lane>(), reinterpret_cast<const Lane*>(from), a, b, c);
    }
}

template <class Lane>
HWY_INLINE void StoreTriples(Vector<Lane> a, Vector<Lane> b, Vector<Lane> c, std::uint8_t* to) {
    if constexpr (kNeedsAlignedSamples) {
        Lane samples[3 * kVectorBytes / sizeof(Lane)];
        hn::StoreInterleaved3(a, b, c, Tag<Lane>(), samples);
        std::memcpy(to, samples, sizeof samples);
    } else {
        hn::StoreInterleaved3(a, b, c, Tag<Lane>(), reinterpret_cast<Lane*>(to));
    }
}

/// A table of 16 bytes in every 128-bit block. Stored whole, it can be an operand in memory, where a table that is
/// loaded into each block must first be built in a register.
template <std::array<std::uint8_t, 16> Block>
HWY_INLINE Bytes LoadInEveryBlock() {
    alignas(64) static constexpr auto kTable = [] {
        std::array<std::uint8_t, kVectorBytes> table{};
        for (std::size_t i = 0; i < table.size(); ++i) {
            table[i] = Block[i % Block.size()];
        }
        return table;
    }();
    return hn::Load(kBytes, kTable.data());
}

/// Asks for the cache line `distance` bytes after `at`, for reading or for writing. As a number, because that may lie
/// beyond the image: a prefetch never faults.
template <bool ForWriting = false>
HWY_INLINE void PrefetchAhead(const std::uint8_t* at, std::size_t distance) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(at) + distance), ForWriting);
}

/// Every lane gets the low 16 bits of the value.
HWY_INLINE Words Splat(unsigned value) {
    return hn::Set(kWords, static_cast<std::uint16_t>(value));
}

/// The same for a value that the compiler cannot see. Short of registers, it then keeps the vector on the stack, where
/// it would build a known one again in every step.
HWY_INLINE Words SplatOpaque(unsigned value) {
    asm("" : "+r"(value));
    return Splat(value);
}

/// Modulo 65536. GCC would turn a factor that it can see into a chain of shifts and additions, which is slower.
HWY_INLINE Words Times(Words words, unsigned factor) {
    return words * SplatOpaque(factor);
}

HWY_INLINE SignedWords Signed(Words words) {
    return hn::BitCast(kSignedWords, words);
}

HWY_INLINE Words Unsigned(SignedWords words) {
    return hn::BitCast(kWords, words);
}

template <std::size_t Index>
HWY_INLINE auto HalfOf(Bytes bytes) {
    return Index == 0 ? hn::LowerHalf(kHalfBytes, bytes) : hn::UpperHalf(kHalfBytes, bytes);
}

// Arithmetic on bytes splits them into the even and the odd ones, which needs no shuffle.

HWY_INLINE Words EvenBytes(Bytes bytes) {
    return hn::BitCast(kWords, bytes) & Splat(0xFF);
}

HWY_INLINE Words OddBytes(Bytes bytes) {
    return hn::ShiftRight<8>(hn::BitCast(kWords, bytes));
}

/// The reverse. Each word must hold 0 to 255.
HWY_INLINE Bytes JoinBytes(Words even, Words odd) {
    return hn::BitCast(kBytes, even | hn::ShiftLeft<8>(odd));
}

/// The high byte of each word of two vectors, in order.
HWY_INLINE Bytes HighBytes(Words first, Words second) {
    return hn::ConcatOdd(kBytes, hn::BitCast(kBytes, second), hn::BitCast(kBytes, first));
}

/// Rotates the 128-bit blocks of a vector by `Blocks` towards its start.
template <std::size_t Blocks>
HWY_INLINE Bytes RotateBlocks(Bytes bytes) {
    constexpr Tag<std::uint64_t> kHalves;
    constexpr std::size_t kCount = kVectorBytes / 16;
    alignas(64) static constexpr auto kOrder = [] {
        std::array<std::uint64_t, 2 * kCount> order{};
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = (i + 2 * Blocks) % order.size();
        }
        return order;
    }();
    return hn::BitCast(kBytes,
                       hn::TableLookupLanes(hn::BitCast(kHalves, bytes), hn::SetTableIndices(kHalves, kOrder.data())));
}

/// Block b of the result is block b + 1 of `bytes`, and the last one is the first of `next`.
HWY_INLINE Bytes NextBlocks(Bytes bytes, Bytes next) {
    if constexpr (kVectorBytes == 16) {
        return next;
    } else if constexpr (kVectorBytes == 32) {
        return hn::ConcatLowerUpper(kBytes, next, bytes);
    } else {
        return hn::IfThenElse(hn::FirstN(kBytes, kVectorBytes - 16), RotateBlocks<1>(bytes), RotateBlocks<1>(next));
    }
}

/// Block b of the result is block b - 1 of `bytes`, and the first one is the last of `previous`.
HWY_INLINE Bytes PreviousBlocks(Bytes previous, Bytes bytes) {
    if constexpr (kVectorBytes == 16) {
        return previous;
    } else if constexpr (kVectorBytes == 32) {
        return hn::ConcatLowerUpper(kBytes, bytes, previous);
    } else {
        constexpr std::size_t kCount = kVectorBytes / 16;
        return hn::IfThenElse(hn::FirstN(kBytes, 16), RotateBlocks<kCount - 1>(previous),
                              RotateBlocks<kCount - 1>(bytes));
    }
}

/// A vector of pixels. One channel is grey; three are red, green and blue, or Y, Cb and Cr; a fourth is alpha.
///
/// Made with braces, as in `SPixels<...> pixels{};`, and never by the implicit default constructor: GCC gives the
/// target of the region only to functions written in it, so it builds that one for the baseline, where on Arm it cannot
/// inline the constructor of the vectors.
template <class Sample, std::size_t Channels>
struct SPixels {
    Vector<Sample> channel[Channels];

    /// Grey stands for each of the three colours.
    HWY_INLINE Vector<Sample> Colour(std::size_t index) const { return channel[Channels == 1 ? 0 : index]; }
};

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
