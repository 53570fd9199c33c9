// From the full range of the converter's YCbCr to the levels of video.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Kavrel {

/// 0 to 255 becomes 16 to 235.
void MapLumaToVideoLevels(std::uint8_t* destination, const std::uint8_t* source, std::size_t count);
/// 0 to 255 becomes 16 to 240.
void MapChromaToVideoLevels(std::uint8_t* destination, const std::uint8_t* source, std::size_t count);

}  // namespace Kavrel
