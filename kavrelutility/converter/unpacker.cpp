#include "converter/unpacker.h"

#include <numeric>

#include "converter/errors.h"
#include "converter/kernels/unpack.h"

namespace Kavrel::ConverterImpl {
namespace {

SPackedSamples Locate(const std::uint8_t* base, std::size_t count, std::uint64_t bitPos, unsigned bitsPerSample,
                      const GenICam::InvalidArgumentError& badOffset) {
    const auto startBit = static_cast<unsigned>(bitPos % 8);
    if (startBit % std::gcd(bitsPerSample, 8U) != 0) {
        Throw(badOffset, startBit);
    }
    return {base + bitPos / 8, startBit, bitsPerSample, count};
}

template <unsigned Bits>
void UnpackLineLsbPacked(std::uint8_t* out, const std::uint8_t* base, std::size_t count, std::uint64_t bitPos) {
    UnpackBitStream(out, Locate(base, count, bitPos, Bits, ConverterError::kBitOffsetInLsbPacked));
}

}  // namespace

void UnpackLine10p(std::uint8_t* out, const std::uint8_t* base, std::size_t count, std::uint64_t bitPos) {
    UnpackBitStream(out, Locate(base, count, bitPos, 10, ConverterError::kBitOffsetIn10p));
}

void UnpackLine12p(std::uint8_t* out, const std::uint8_t* base, std::size_t count, std::uint64_t bitPos) {
    UnpackBitStream(out, Locate(base, count, bitPos, 12, ConverterError::kBitOffsetIn12p));
}

void UnpackLine10Packed(std::uint8_t* out, const std::uint8_t* base, std::size_t count, std::uint64_t bitPos) {
    UnpackPairs(out, Locate(base, count, bitPos, 12, ConverterError::kBitOffsetInPairs), 10);
}

void UnpackLine12Packed(std::uint8_t* out, const std::uint8_t* base, std::size_t count, std::uint64_t bitPos) {
    UnpackPairs(out, Locate(base, count, bitPos, 12, ConverterError::kBitOffsetInPairs), 12);
}

Unpacker* SelectUnpacker(const SPixelTypeInfo& info) {
    if (info.packing == EPacking::Pairs) {
        return info.bitDepth == 10 ? UnpackLine10Packed : UnpackLine12Packed;
    }
    switch (info.bitDepth) {
    case 1:
        return UnpackLineLsbPacked<1>;
    case 2:
        return UnpackLineLsbPacked<2>;
    case 4:
        return UnpackLineLsbPacked<4>;
    case 10:
        return UnpackLine10p;
    default:
        return UnpackLine12p;
    }
}

}  // namespace Kavrel::ConverterImpl
