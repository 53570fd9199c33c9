// The vector loops behind the unpackers. They write a little-endian word for each sample, or a byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Kavrel::ConverterImpl {

struct SPackedSamples {
    const std::uint8_t* first;
    unsigned startBit;       ///< In the first byte.
    unsigned bitsPerSample;  ///< The distance from one sample to the next.
    std::size_t count;
    /// If not 0, each sample becomes the high byte of the word that it is when shifted left this far.
    int leftShift = 0;
};

/// Samples that follow each other bit for bit, lowest bit first.
void UnpackBitStream(std::uint8_t* out, const SPackedSamples& samples);

/// Two samples in three bytes: the outer bytes hold their high eight bits, the halves of the middle one the rest.
void UnpackPairs(std::uint8_t* out, const SPackedSamples& samples, unsigned bitDepth);

}  // namespace Kavrel::ConverterImpl
