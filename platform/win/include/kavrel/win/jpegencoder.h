// The JPEG encoder that image files and Motion JPEG share.
#pragma once

#include <kavrel/win/pixellines.h>

#include <vector>

namespace Kavrel::Win {

/// The longest side that a JPEG file can have.
constexpr DWORD kMaxJpegSide = 65500;

/// Replaces the content of `jpeg`, whose memory is reused, with a baseline JFIF image: true grey for 8 bits, else
/// YCbCr 4:2:0. The quality runs from 0 to 100. False if a side is 0 or above kMaxJpegSide, or if memory runs out.
bool EncodeJpeg(const SPixelLines& lines, int quality, std::vector<BYTE>& jpeg) noexcept;

}  // namespace Kavrel::Win
