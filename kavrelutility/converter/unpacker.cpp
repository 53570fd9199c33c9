/*
 * Turns packed samples into words or bytes, with one template instance for each layout. A bit
 * position is first split into a byte address and a start bit, which is checked against the
 * layout, and then the matching kernel runs. The selectors return the same instances in two forms,
 * with and without a shift.
 */
#include "converter/unpacker.h"

#include <numeric>
#include <type_traits>

#include "converter/errors.h"
#include "converter/kernels/unpack.h"

namespace Kavrel::ConverterImpl {
namespace {

SPackedSamples Locate(const std::uint8_t* base, std::size_t count, std::uint64_t bitPos, unsigned bitsPerSample,
                      const GenICam::InvalidArgumentError& badOffset) {
    const auto startBit = static_cast<unsigned>(bitPos % 8);
    // Sample starts repeat at multiples of the common divisor. With 10 bits it is 2, so bits 0, 2,
    // 4 and 6 are valid; with 12 bits it is 4, which leaves 0 and 4.
    if (startBit % std::gcd(bitsPerSample, 8U) != 0) {
        Throw(badOffset, startBit);
    }
    // For 12-bit samples, bit position 36 gives byte 4 and start bit 4.
    return {base + bitPos / 8, startBit, bitsPerSample, count};
}

/// Samples of `Bits` that follow each other, or with a `PairDepth` pairs of samples in three bytes.
template <unsigned Bits, const GenICam::InvalidArgumentError& BadOffset, unsigned PairDepth = 0>
void Unpack(std::uint8_t* out, const std::uint8_t* base, std::size_t count, std::uint64_t bitPos, int leftShift) {
    // A pair fills three bytes, so each sample takes 12 bits of room even when its depth is 10.
    SPackedSamples samples = Locate(base, count, bitPos, PairDepth != 0 ? 12 : Bits, BadOffset);
    samples.leftShift = leftShift;
    if constexpr (PairDepth != 0) {
        UnpackPairs(out, samples, PairDepth);
    } else {
        UnpackBitStream(out, samples);
    }
}

// Drops the shift parameter to fit `Unpacker`. A shift of 0 keeps the output in words.
template <LineUnpacker Unpack>
void UnpackWords(std::uint8_t* out, const std::uint8_t* base, std::size_t count, std::uint64_t bitPos) {
    Unpack(out, base, count, bitPos, 0);
}

using ConverterError::kBitOffsetIn10p, ConverterError::kBitOffsetIn12p, ConverterError::kBitOffsetInLsbPacked,
    ConverterError::kBitOffsetInPairs;

/// The unpacker of a layout, in the form of `Result`.
template <class Result, LineUnpacker Unpack>
constexpr Result* As() {
    // The branches return different pointer types, so the choice has to be made at compile time.
    if constexpr (std::is_same_v<Result, LineUnpacker>) {
        return Unpack;
    } else {
        return UnpackWords<Unpack>;
    }
}

template <class Result>
Result* Select(const SPixelTypeInfo& info) {
    if (info.packing == EPacking::Pairs) {
        return info.bitDepth == 10 ? As<Result, Unpack<12, kBitOffsetInPairs, 10>>()
                                   : As<Result, Unpack<12, kBitOffsetInPairs, 12>>();
    }
    switch (info.bitDepth) {
    case 1:
        return As<Result, Unpack<1, kBitOffsetInLsbPacked>>();
    case 2:
        return As<Result, Unpack<2, kBitOffsetInLsbPacked>>();
    case 4:
        return As<Result, Unpack<4, kBitOffsetInLsbPacked>>();
    case 10:
        return As<Result, Unpack<10, kBitOffsetIn10p>>();
    // Every depth not listed above is read as 12 bits, so a new depth needs its own case.
    default:
        return As<Result, Unpack<12, kBitOffsetIn12p>>();
    }
}

}  // namespace

void UnpackLine10p(std::uint8_t* out, const std::uint8_t* base, std::size_t count, std::uint64_t bitPos) {
    Unpack<10, kBitOffsetIn10p>(out, base, count, bitPos, 0);
}

void UnpackLine12p(std::uint8_t* out, const std::uint8_t* base, std::size_t count, std::uint64_t bitPos) {
    Unpack<12, kBitOffsetIn12p>(out, base, count, bitPos, 0);
}

void UnpackLine10Packed(std::uint8_t* out, const std::uint8_t* base, std::size_t count, std::uint64_t bitPos) {
    Unpack<12, kBitOffsetInPairs, 10>(out, base, count, bitPos, 0);
}

void UnpackLine12Packed(std::uint8_t* out, const std::uint8_t* base, std::size_t count, std::uint64_t bitPos) {
    Unpack<12, kBitOffsetInPairs, 12>(out, base, count, bitPos, 0);
}

Unpacker* SelectUnpacker(const SPixelTypeInfo& info) {
    return Select<Unpacker>(info);
}

LineUnpacker* SelectLineUnpacker(const SPixelTypeInfo& info) {
    return Select<LineUnpacker>(info);
}

}  // namespace Kavrel::ConverterImpl
