// Packed samples to one little-endian word each, right-aligned, or to one byte each.
#pragma once

#include <kavrel/internal/pixeltypetable.h>

#include <cstddef>
#include <cstdint>

namespace Kavrel::ConverterImpl {

/// Unpacks `count` samples that start `bitPos` bits behind `base`, and reads only bytes that hold a bit of them. `out`
/// may be an odd address. Throws InvalidArgumentException if no sample can start at that bit of a byte.
using Unpacker = void(std::uint8_t* out, const std::uint8_t* base, std::size_t count, std::uint64_t bitPos);

/// The same for a kernel. With a `leftShift` from 1 to 15 each sample becomes a byte instead: the high byte of the word
/// that it is when shifted left that far, which is what the kernel would make of it for an output of bytes.
using LineUnpacker = void(std::uint8_t* out, const std::uint8_t* base, std::size_t count, std::uint64_t bitPos,
                          int leftShift);

Unpacker UnpackLine10p;
Unpacker UnpackLine12p;
Unpacker UnpackLine10Packed;
Unpacker UnpackLine12Packed;

/// For a type whose packing is BitStream or Pairs.
Unpacker* SelectUnpacker(const SPixelTypeInfo& info);
LineUnpacker* SelectLineUnpacker(const SPixelTypeInfo& info);

}  // namespace Kavrel::ConverterImpl
