// The errors of this folder. Callers can read source name and line, so they never change.
#pragma once

#include <kavrel/gcbase/error.h>

namespace Kavrel::ConverterError {

using GenICam::InvalidArgumentError;

constexpr char kBitOffsetText[] = "Unexpected bit offset %d for unpacking packed pixel format.";
constexpr InvalidArgumentError kBitOffsetInPairs{"unpacker", 115, kBitOffsetText};
constexpr InvalidArgumentError kBitOffsetIn12p{"unpacker", 176, kBitOffsetText};
constexpr InvalidArgumentError kBitOffsetInLsbPacked{"unpacker", 216, kBitOffsetText};
constexpr InvalidArgumentError kBitOffsetIn10p{"unpacker", 259, kBitOffsetText};

}  // namespace Kavrel::ConverterError
