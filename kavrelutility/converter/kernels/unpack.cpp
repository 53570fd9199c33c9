#include "converter/kernels/unpack.h"

#include <kavrel/internal/pixeltypeprivate.h>

#include <algorithm>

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

template <class Decoder>
HWY_INLINE void UnpackLine(std::uint8_t* out, const SPackedSamples& samples, const Decoder decoder) {
    const std::size_t bytesPerStep = kVectorWords * samples.bitsPerSample / 8;
    const std::uint8_t* in = samples.first;
    std::size_t count = samples.count;
    std::size_t bytesLeft = count == 0 ? 0 : BitsToBytes(samples.startBit + count * samples.bitsPerSample);

    // A step loads a whole vector, which is more than it uses. So the end of the line is read from a copy.
    for (; bytesLeft >= kVectorBytes; bytesLeft -= bytesPerStep, count -= kVectorWords) {
        StoreSamples(decoder.Decode(in), out);
        in += bytesPerStep;
        out += kVectorBytes;
    }
    std::uint8_t rest[2 * kVectorBytes] = {};
    std::copy_n(in, bytesLeft, rest);
    for (in = rest; count >= kVectorWords; count -= kVectorWords) {
        StoreSamples(decoder.Decode(in), out);
        in += bytesPerStep;
        out += kVectorBytes;
    }
    StoreSamples(decoder.Decode(in), rest);
    std::copy_n(rest, 2 * count, out);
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
