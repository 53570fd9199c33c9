#include "converter/kernels/unpack.h"

#include <kavrel/internal/pixeltypeprivate.h>

#include <algorithm>
#include <bit>

#include "converter/kernels/targets.h"
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "converter/kernels/unpack.cpp"
#include <hwy/foreach_target.h>

#include "converter/kernels/vectors-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {
namespace {

/// Where a load can leave out the bytes past the end of the line at no cost, as with 512-bit vectors. Elsewhere the end
/// is read from a copy.
constexpr bool kMasksLoads = kVectorBytes == 64 && !HWY_MEM_OPS_MIGHT_FAULT;

/// The vector at `from`, of which only the bytes before `end` are read, unless that is null.
template <class Lane>
HWY_INLINE Vector<Lane> LoadSource(const std::uint8_t* from, const std::uint8_t* end) {
    if constexpr (kMasksLoads) {
        if (end != nullptr) {
            const std::size_t available = end > from ? static_cast<std::size_t>(end - from) : 0;
            return hn::BitCast(Tag<Lane>(), hn::MaskedLoad(hn::FirstN(kBytes, available), kBytes, from));
        }
    }
    return LoadCachedSamples<Lane>(from);
}

/// Brings the two bytes that hold each sample into its lane.
///
/// Bytes can only be shuffled within a 128-bit block. So each block, of eight samples, first gets the four 32-bit
/// groups in which its samples lie.
class CSpreader {
public:
    explicit CSpreader(const SPackedSamples& samples) {
        const Words lane = hn::Iota(kWords, 0);
        const Words bit = lane * Splat(samples.bitsPerSample) + Splat(samples.startBit);
        const Words firstGroup = hn::ShiftRight<2>(hn::ShiftRight<3>(lane) * Splat(samples.bitsPerSample));
        const Words byteInBlock = hn::ShiftRight<3>(bit) - hn::ShiftLeft<2>(firstGroup);
        const Words group = firstGroup + (hn::ShiftRight<1>(lane) & Splat(3));

        m_groups = hn::IndicesFromVec(kGroups, hn::BitCast(kGroups, hn::OddEven(hn::Zero(kWords), group)));
        m_bytes = byteInBlock * Splat(0x0101) + Splat(0x0100);
        m_bitInByte = bit & Splat(7);
    }

    /// Where in its low byte each sample starts. A vector of samples is whole bytes, so this holds for every step.
    Words GetBitInByte() const { return m_bitInByte; }

    void SwapBytesWhere(hn::Mask<Tag<std::uint16_t>> lanes) {
        m_bytes = hn::IfThenElse(lanes, hn::ShiftLeft<8>(m_bytes) | hn::ShiftRight<8>(m_bytes), m_bytes);
    }

    HWY_INLINE Words Load(const std::uint8_t* from, const std::uint8_t* end) const {
        return hn::TableLookupBytes(hn::TableLookupLanes(LoadSource<std::uint32_t>(from, end), m_groups), m_bytes);
    }

private:
    static constexpr Tag<std::uint32_t> kGroups{};

    decltype(hn::IndicesFromVec(kGroups, Vector<std::uint32_t>())) m_groups;
    Words m_bytes;
    Words m_bitInByte;
};

class CBitStreamDecoder {
public:
    explicit CBitStreamDecoder(const SPackedSamples& samples)
        : m_spreader(samples),
          m_unusedBits(16 - static_cast<int>(samples.bitsPerSample)),
          m_toTop(Splat(1) << (Splat(m_unusedBits) - m_spreader.GetBitInByte())) {}

    HWY_INLINE Words Decode(const std::uint8_t* from, const std::uint8_t* end) const {
        return hn::ShiftRightSame(m_spreader.Load(from, end) * m_toTop, m_unusedBits);
    }

private:
    CSpreader m_spreader;
    int m_unusedBits;
    /// A multiplication is the shift by a count for each lane that every processor has.
    Words m_toTop;
};

class CPairDecoder {
public:
    CPairDecoder(const SPackedSamples& samples, unsigned bitDepth)
        : m_spreader(samples), m_lowBits(static_cast<int>(bitDepth) - 8), m_lowMask(Splat((1U << m_lowBits) - 1)) {
        // Each lane is to hold the sample's own byte above the shared one.
        const auto firstOfPair = m_spreader.GetBitInByte() == hn::Zero(kWords);
        m_spreader.SwapBytesWhere(firstOfPair);
        m_toUpperHalf = hn::IfThenElse(firstOfPair, Splat(16), Splat(1));
    }

    HWY_INLINE Words Decode(const std::uint8_t* from, const std::uint8_t* end) const {
        const Words bytes = m_spreader.Load(from, end);
        const Words low = hn::ShiftRight<4>(bytes * m_toUpperHalf) & m_lowMask;
        return hn::ShiftLeftSame(hn::ShiftRight<8>(bytes), m_lowBits) | low;
    }

private:
    CSpreader m_spreader;
    int m_lowBits;
    Words m_lowMask;
    Words m_toUpperHalf;
};

/// Samples of 1, 2 or 4 bits to a byte each, as SPackedSamples::leftShift says. Like CSpreader, each block first gets
/// the 32-bit groups in which its samples lie. Samples of 4 bits are then a choice between the halves of a byte, and
/// the others are found by testing their bits.
template <unsigned Bits>
class CNarrowDecoder {
public:
    explicit CNarrowDecoder(const SPackedSamples& samples) {
        // A block has 16 samples, which start in byte 2 x Bits x block.
        const Bytes lane = hn::Iota(kBytes, 0);
        const Bytes bit =
            Times<Bits>(lane & hn::Set(kBytes, 15)) + hn::Set(kBytes, static_cast<std::uint8_t>(samples.startBit));
        const Bytes bitInByte = bit & hn::Set(kBytes, 7);
        const Bytes firstByteOfBlock = Times<2 * Bits>(hn::ShiftRight<4>(lane));
        m_bytes = hn::ShiftRight<3>(bit) + (firstByteOfBlock & hn::Set(kBytes, 3));
        const Vector<std::uint32_t> group = hn::Iota(kGroups, 0);
        m_groups =
            hn::IndicesFromVec(kGroups, hn::ShiftRight<2>(hn::ShiftRight<2>(group) * hn::Set(kGroups, 2 * Bits)) +
                                            (group & hn::Set(kGroups, 3)));

        const auto shift = static_cast<unsigned>(samples.leftShift - 8);
        if constexpr (Bits == 4) {
            m_values[0] = hn::ShiftLeftSame(lane & hn::Set(kBytes, 15), static_cast<int>(shift));
            m_masks[0] = hn::IfThenElseZero(bitInByte == hn::Set(kBytes, 4), hn::Set(kBytes, 0xFF));
        } else {
            alignas(16) static constexpr std::uint8_t kPowers[16] = {1, 2, 4, 8, 16, 32, 64, 128};
            const Bytes powers = hn::LoadDup128(kBytes, kPowers);
            for (unsigned i = 0; i < Bits; ++i) {
                m_masks[i] = hn::TableLookupBytes(powers, bitInByte + hn::Set(kBytes, static_cast<std::uint8_t>(i)));
                m_values[i] = hn::Set(kBytes, static_cast<std::uint8_t>(1U << (shift + i)));
            }
        }
    }

    HWY_INLINE Bytes Decode(const std::uint8_t* from, const std::uint8_t* end) const {
        Bytes bytes = LoadSource<std::uint8_t>(from, end);
        if constexpr (kVectorBytes != 16) {
            bytes = hn::BitCast(kBytes, hn::TableLookupLanes(hn::BitCast(kGroups, bytes), m_groups));
        }
        const Bytes spread = hn::TableLookupBytes(bytes, m_bytes);
        if constexpr (Bits == 4) {
            const Bytes low = hn::IfThenElse(hn::MaskFromVec(m_masks[0]), hn::ShiftRight<4>(spread), spread);
            return hn::TableLookupBytes(m_values[0], low & hn::Set(kBytes, 15));
        } else {
            Bytes samples = hn::Zero(kBytes);
            for (unsigned i = 0; i < Bits; ++i) {
                samples = samples | hn::IfThenElseZero(hn::TestBit(spread, m_masks[i]), m_values[i]);
            }
            return samples;
        }
    }

private:
    static constexpr Tag<std::uint32_t> kGroups{};
    static constexpr unsigned kTables = Bits == 4 ? 1 : Bits;

    template <unsigned PowerOfTwo>
    static HWY_INLINE Bytes Times(Bytes bytes) {
        return hn::ShiftLeft<std::countr_zero(PowerOfTwo)>(bytes);
    }

    decltype(hn::IndicesFromVec(kGroups, Vector<std::uint32_t>())) m_groups;
    Bytes m_bytes;
    /// For each bit of a sample, where it lies in its byte and what it adds to the result. For 4 bits: the lanes of
    /// upper halves, and the result for each value.
    Bytes m_masks[kTables];
    Bytes m_values[kTables];
};

/// A word for each sample.
struct SToWords {
    static constexpr std::size_t kSamples = kVectorWords;
    static constexpr std::size_t kDecodings = 1;
    static constexpr std::size_t kBytesPerSample = 2;

    template <class Decoder>
    HWY_INLINE Bytes Step(const Decoder& decoder, const std::uint8_t* in, std::size_t, const std::uint8_t* end) const {
        return hn::BitCast(kBytes, decoder.Decode(in, end));
    }
};

/// A byte for each sample, from the words of two decodings.
struct SToBytes {
    static constexpr std::size_t kSamples = kVectorBytes;
    static constexpr std::size_t kDecodings = 2;
    static constexpr std::size_t kBytesPerSample = 1;
    int leftShift;

    template <class Decoder>
    HWY_INLINE Bytes Step(const Decoder& decoder, const std::uint8_t* in, std::size_t bytesPerDecoding,
                          const std::uint8_t* end) const {
        return HighBytes(hn::ShiftLeftSame(decoder.Decode(in, end), leftShift),
                         hn::ShiftLeftSame(decoder.Decode(in + bytesPerDecoding, end), leftShift));
    }
};

/// A byte for each sample, from one decoding.
struct SNarrowed {
    static constexpr std::size_t kSamples = kVectorBytes;
    static constexpr std::size_t kDecodings = 1;
    static constexpr std::size_t kBytesPerSample = 1;

    template <class Decoder>
    HWY_INLINE Bytes Step(const Decoder& decoder, const std::uint8_t* in, std::size_t, const std::uint8_t* end) const {
        return decoder.Decode(in, end);
    }
};

constexpr std::size_t kPrefetchDistance = 1024;
constexpr std::size_t kMinBytesToPrefetch = 16;

template <class Decoder, class Output>
HWY_INLINE void UnpackLine(std::uint8_t* out, const SPackedSamples& samples, const Decoder& decoder, Output output) {
    const std::size_t bytesPerDecoding = Output::kSamples / Output::kDecodings * samples.bitsPerSample / 8;
    const std::size_t bytesPerStep = Output::kDecodings * bytesPerDecoding;
    // A decoding loads a whole vector, which is more than it uses. So the end of the line is read from a copy.
    const std::size_t reach = bytesPerStep - bytesPerDecoding + kVectorBytes;
    const std::uint8_t* in = samples.first;
    std::size_t count = samples.count;
    std::size_t bytesLeft = count == 0 ? 0 : BitsToBytes(samples.startBit + count * samples.bitsPerSample);

    // The source is read once, and from memory. The processor would see that only late, except where a step takes so
    // few bytes that it finds them in the cache line of the steps before.
    const bool prefetches = bytesPerStep >= kMinBytesToPrefetch;
    for (; bytesLeft >= reach; bytesLeft -= bytesPerStep, count -= Output::kSamples) {
        if (prefetches) {
            PrefetchAhead(in, kPrefetchDistance);
        }
        StoreSamples(output.Step(decoder, in, bytesPerDecoding, nullptr), out);
        in += bytesPerStep;
        out += kVectorBytes;
    }
    if constexpr (kMasksLoads) {
        // The loads of the rest stop at the end of the line by themselves.
        const std::uint8_t* const end = in + bytesLeft;
        for (; count >= Output::kSamples; count -= Output::kSamples) {
            StoreSamples(output.Step(decoder, in, bytesPerDecoding, end), out);
            in += bytesPerStep;
            out += kVectorBytes;
        }
        if (count != 0) {
            std::uint8_t last[kVectorBytes];
            StoreSamples(output.Step(decoder, in, bytesPerDecoding, end), last);
            std::copy_n(last, Output::kBytesPerSample * count, out);
        }
        return;
    }
    // Fewer bytes than the reach are left, so the steps from the copy read no more than twice the reach.
    std::uint8_t rest[2 * Output::kDecodings * kVectorBytes] = {};
    std::copy_n(in, bytesLeft, rest);
    for (in = rest; count >= Output::kSamples && in + reach <= std::end(rest); count -= Output::kSamples) {
        StoreSamples(output.Step(decoder, in, bytesPerDecoding, nullptr), out);
        in += bytesPerStep;
        out += kVectorBytes;
    }
    std::uint8_t last[kVectorBytes];
    StoreSamples(output.Step(decoder, in, bytesPerDecoding, nullptr), last);
    std::copy_n(last, Output::kBytesPerSample * count, out);
}

template <class Decoder>
HWY_INLINE void UnpackLine(std::uint8_t* out, const SPackedSamples& samples, const Decoder& decoder) {
    if (samples.leftShift == 0) {
        UnpackLine(out, samples, decoder, SToWords());
    } else {
        UnpackLine(out, samples, decoder, SToBytes{samples.leftShift});
    }
}

}  // namespace

void UnpackBitStream(std::uint8_t* out, const SPackedSamples& samples) {
    if (samples.leftShift == 0 || samples.bitsPerSample > 4) {
        UnpackLine(out, samples, CBitStreamDecoder(samples));
    } else if (samples.bitsPerSample == 1) {
        UnpackLine(out, samples, CNarrowDecoder<1>(samples), SNarrowed());
    } else if (samples.bitsPerSample == 2) {
        UnpackLine(out, samples, CNarrowDecoder<2>(samples), SNarrowed());
    } else {
        UnpackLine(out, samples, CNarrowDecoder<4>(samples), SNarrowed());
    }
}

void UnpackPairs(std::uint8_t* out, const SPackedSamples& samples, unsigned bitDepth) {
    UnpackLine(out, samples, CPairDecoder(samples, bitDepth));
}

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Kavrel::ConverterImpl {

HWY_EXPORT(UnpackBitStream);
HWY_EXPORT(UnpackPairs);

void UnpackBitStream(std::uint8_t* out, const SPackedSamples& samples) {
    HWY_DYNAMIC_DISPATCH(UnpackBitStream)(out, samples);
}

void UnpackPairs(std::uint8_t* out, const SPackedSamples& samples, unsigned bitDepth) {
    HWY_DYNAMIC_DISPATCH(UnpackPairs)(out, samples, bitDepth);
}

}  // namespace Kavrel::ConverterImpl
#endif
