// The JPEG encoder that image files and Motion JPEG share.
#pragma once

#include <kavrel/win/pixellines.h>

#include <vector>

namespace Kavrel::Win {

/// Replaces the content of `jpeg`, whose memory is reused, with a baseline JFIF image: true grey for 8 bits, else
/// YCbCr 4:2:0. The quality runs from 0 to 100. False if a side is 0 or above 65500, or if memory runs out.
bool EncodeJpeg(const SPixelLines& lines, int quality, std::vector<BYTE>& jpeg) noexcept;

}  // namespace Kavrel::Win
