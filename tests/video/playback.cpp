/*
 * Computes test pictures pixel by pixel and runs ffmpeg and ffprobe on a recording to get its
 * frames and properties back. A test keeps the bytes of the pictures it records, decodes the file
 * to the same layout and compares both by their largest difference.
 */
#include "video/playback.h"

#include <kavrel/base/pixelarithmetic.h>

#include <algorithm>
#include <cstdlib>

#include "support/files.h"

namespace Kavrel::Test {

CKavrelImage MakeScene(EPixelType pixelType, std::uint32_t width, std::uint32_t height, unsigned number) {
    CKavrelImage image = CKavrelImage::Create(pixelType, width, height);
    auto* out = static_cast<std::uint8_t*>(image.GetBuffer());
    const unsigned flicker = number % 5 * 25;
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            // Blue grows to the right and green downwards. With flicker at most 100, the values
            // stay between 30 and 220, so none wraps in a byte.
            const unsigned bgra[] = {30 + 60 * x / width + flicker, 40 + 70 * y / height + flicker, 220 - flicker, 255};
            // For Bayer, the index is 2 (red) at even x and y, 0 (blue) at odd x and y, and 1
            // (green) elsewhere.
            if (pixelType == Mono8 || pixelType == BayerRG8) {
                *out++ = static_cast<std::uint8_t>(bgra[pixelType == Mono8 ? 1 : 2 - x % 2 - y % 2]);
            } else {
                out = std::copy_n(bgra, SamplesPerPixel(pixelType), out);
            }
        }
    }
    return image;
}

Bytes Decode(const std::string& path, const std::string& pixelFormat) {
    // ffmpeg's own way from a palette to grey rounds.
    const std::string filter = pixelFormat == "gray" ? " -vf format=rgb24,extractplanes=g" : "";
    return RunCommand("ffmpeg -nostdin -v error -xerror -i '" + path + "' -fps_mode passthrough" + filter +
                      " -sws_flags bilinear+accurate_rnd+full_chroma_int -f rawvideo -pix_fmt " + pixelFormat + " -");
}

std::string Probe(const std::string& path, const std::string& entries, const std::string& options) {
    std::string text = ToText(RunCommand("ffprobe -v error -count_packets -of csv=p=0 -show_entries " + entries + ' ' +
                                         options + " '" + path + "'"));
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

int GetLargestDifference(const Bytes& first, const Bytes& second) {
    if (first.size() != second.size()) {
        // Bytes differ by at most 255, so 256 exceeds any tolerance.
        return 256;
    }
    int largest = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        largest = std::max(largest, std::abs(first[i] - second[i]));
    }
    return largest;
}

}  // namespace Kavrel::Test
