// Pictures to record, and what ffmpeg and ffprobe make of a recording.
#pragma once

#include <kavrel/kavrelimage.h>

#include <string>

#include "support/buffers.h"

namespace Kavrel::Test {

/// A smooth, top-down Mono8, BGR8, BGRa8 or BayerRG8 picture that differs when it is flipped, when its colours are
/// swapped, and from one frame number to the next.
CKavrelImage MakeScene(EPixelType pixelType, std::uint32_t width, std::uint32_t height, unsigned number);

/// Every frame of a file, top-down and unpadded, in one of ffmpeg's pixel formats. Throws if any frame is damaged.
Bytes Decode(const std::string& path, const std::string& pixelFormat);

/// The values of ffprobe's entries, such as "stream=width,height": commas within a record, spaces between records.
std::string Probe(const std::string& path, const std::string& entries, const std::string& options = "");

/// The largest difference between two bytes at the same place; 256 if the sizes differ.
int GetLargestDifference(const Bytes& first, const Bytes& second);

inline void Append(Bytes& bytes, const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

}  // namespace Kavrel::Test
