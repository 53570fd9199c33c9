// Table lookups by vectors.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Kavrel::ConverterImpl {

/// out[i] = table[in[i]] for a table of 256 bytes. The two lines must not overlap.
void MapBytes(const std::uint8_t* table, const std::uint8_t* in, std::uint8_t* out, std::size_t count);

}  // namespace Kavrel::ConverterImpl
