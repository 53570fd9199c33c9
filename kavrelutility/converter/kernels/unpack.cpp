#include "converter/kernels/unpack.h"

#include <kavrel/internal/pixeltypeprivate.h>

#include <algorithm>

#include <hwy/cache_control.h>

#include "converter/kernels/targets.h"
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "converter/kernels/unpack.cpp"
#include <hwy/foreach_target.h>

#include "converter/kernels/vectors-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {
namespace {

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

    HWY_INLINE Words Load(const std::uint8_t* from) const {
        return hn::TableLookupBytes(hn::TableLookupLanes(LoadSamples<std::uint32_t>(from), m_groups), m_bytes);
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

    HWY_INLINE Words Decode(const std::uint8_t* from) const {
        return hn::ShiftRightSame(m_spreader.Load(from) * m_toTop, m_unusedBits);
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

    HWY_INLINE Words Decode(const std::uint8_t* from) const {
        const Words bytes = m_spreader.Load(from);
        const Words low = hn::ShiftRight<4>(bytes * m_toUpperHalf) & m_lowMask;
        return hn::ShiftLeftSame(hn::ShiftRight<8>(bytes), m_lowBits) | low;
    }

private:
    CSpreader m_spreader;
    int m_lowBits;
    Words m_lowMask;
    Words m_toUpperHalf;
};

/// A word for each sample.
struct SToWords {
    static constexpr std::size_t kSamples = kVectorWords;
    static constexpr std::size_t kBytesPerSample = 2;

    template <class Decoder>
    HWY_INLINE Bytes Step(const Decoder& decoder, const std::uint8_t* in, std::size_t) const {
        return hn::BitCast(kBytes, decoder.Decode(in));
    }
};

/// A byte for each sample, from the words of two decodings.
struct SToBytes {
    static constexpr std::size_t kSamples = kVectorBytes;
    static constexpr std::size_t kBytesPerSample = 1;
    int leftShift;

    template <class Decoder>
    HWY_INLINE Bytes Step(const Decoder& decoder, const std::uint8_t* in, std::size_t bytesPerDecoding) const {
        return HighBytes(hn::ShiftLeftSame(decoder.Decode(in), leftShift),
                         hn::ShiftLeftSame(decoder.Decode(in + bytesPerDecoding), leftShift));
    }
};

constexpr std::size_t kPrefetchDistance = 1024;

template <class Decoder, class Output>
HWY_INLINE void UnpackLine(std::uint8_t* out, const SPackedSamples& samples, const Decoder& decoder, Output output) {
    const std::size_t bytesPerDecoding = kVectorWords * samples.bitsPerSample / 8;
    const std::size_t bytesPerStep = Output::kSamples / kVectorWords * bytesPerDecoding;
    // A decoding loads a whole vector, which is more than it uses. So the end of the line is read from a copy.
    const std::size_t reach = bytesPerStep - bytesPerDecoding + kVectorBytes;
    const std::uint8_t* in = samples.first;
    std::size_t count = samples.count;
    std::size_t bytesLeft = count == 0 ? 0 : BitsToBytes(samples.startBit + count * samples.bitsPerSample);

    for (; bytesLeft >= reach; bytesLeft -= bytesPerStep, count -= Output::kSamples) {
        // The source is read once, and from memory. The processor would see that only late. As a number, because it may
        // lie beyond the image: a prefetch never faults.
        hwy::Prefetch(reinterpret_cast<const std::uint8_t*>(  // NOLINT(performance-no-int-to-ptr)
            reinterpret_cast<std::uintptr_t>(in) + kPrefetchDistance));
        StoreSamples(output.Step(decoder, in, bytesPerDecoding), out);
        in += bytesPerStep;
        out += kVectorBytes;
    }
    std::uint8_t rest[4 * kVectorBytes] = {};
    std::copy_n(in, bytesLeft, rest);
    for (in = rest; count >= Output::kSamples; count -= Output::kSamples) {
        StoreSamples(output.Step(decoder, in, bytesPerDecoding), out);
        in += bytesPerStep;
        out += kVectorBytes;
    }
    StoreSamples(output.Step(decoder, in, bytesPerDecoding), rest);
    std::copy_n(rest, Output::kBytesPerSample * count, out);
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
    UnpackLine(out, samples, CBitStreamDecoder(samples));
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
