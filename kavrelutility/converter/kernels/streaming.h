// Stores that pass the caches by, for outputs too large to stay in them for their reader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Kavrel::ConverterImpl {

/// Copies a line. Its whole cache lines go straight to memory. The partial ones at both ends, which the lines before
/// and after it may share, take the ordinary path, so that no cache line gets both kinds of store.
void StreamLine(std::uint8_t* to, const std::uint8_t* from, std::size_t bytes);

/// Orders the streamed stores before all later ones. A conversion calls it before it returns, so that whoever is handed
/// the result sees all of it.
void FinishStreaming();

}  // namespace Kavrel::ConverterImpl
