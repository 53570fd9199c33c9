/*
 * Packs the gains computed from an image into a byte block: an optional 16-byte header, then one
 * 8-byte entry for each gain. Callers ask twice: a null buffer only yields the size, and a second
 * call fills a buffer of at least that size. All checks come before the first byte is written, so
 * a failed call leaves the buffer as it was.
 */
#include <kavrel/flatfield.h>

#include <kavrel/base/log.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "calibration/gains.h"
#include "calibration/logmoments.h"

namespace Kavrel {
namespace {

static_assert(std::endian::native == std::endian::little, "The block is little-endian, and is copied as it is.");

struct SHeader {
    std::uint32_t words[2] = {1, 0};
    std::uint32_t xCount;
    std::uint32_t yCount;
};

// Fixed point: the value is integerPart plus fraction / (2^32 - 1). The member order is the order
// in the block.
struct SEntry {
    std::int32_t integerPart;
    std::uint32_t fraction;
};

// The bound is 2^31 as a double, so 2147483647.9 still passes and truncates into range. NaN fails
// the comparison and is refused.
bool FitsEntry(double gain) {
    return gain < std::numeric_limits<std::int32_t>::max() + 1.0;
}

// Needs a gain that passed FitsEntry, as the cast is undefined beyond the range. 1.5 gives {1,
// 2147483647}: half of 4294967295, cut off.
SEntry Encode(double gain) {
    const auto integerPart = static_cast<std::int32_t>(gain);
    return {integerPart, static_cast<std::uint32_t>((gain - integerPart) * std::numeric_limits<std::uint32_t>::max())};
}

template <class Field>
void Append(unsigned char*& buffer, const Field& field) {
    std::memcpy(buffer, &field, sizeof field);
    buffer += sizeof field;
}

std::uint32_t GetVignettingLogCategory() {
    static const std::uint32_t category = kvlog::LogGetCatID("kavrel.utility.VignettingCorrectionTool");
    return category;
}

}  // namespace

bool flatfield::CalculateFlatfieldTransferBlock(const IImage& image, unsigned char* buffer, unsigned int& size,
                                                bool withHeader, double& error) {
    const SImageView view = flatfield::TakeImage(image);
    const SHeader header{.xCount = view.format.width, .yCount = view.format.height};
    // For 640 x 480 with a header this is 16 + 1120 * 8 = 8976 bytes.
    const std::size_t needed =
        (withHeader ? sizeof header : 0) + (std::size_t{header.xCount} + header.yCount) * sizeof(SEntry);
    // The size is returned as an unsigned int, so a larger need is refused, not cut off.
    if (!flatfield::IsFlatfieldImageSupported(view) || needed > std::numeric_limits<unsigned int>::max()) {
        return false;
    }
    if (buffer == nullptr) {
        size = static_cast<unsigned int>(needed);
        return true;
    }

    std::vector<double> gains;
    std::vector<double> lineGains;
    if (size < needed || !flatfield::ComputeGains(view, gains, lineGains, error)) {
        return false;
    }
    gains.insert(gains.end(), lineGains.begin(), lineGains.end());
    if (!std::all_of(gains.begin(), gains.end(), FitsEntry)) {
        return false;
    }
    if (withHeader) {
        Append(buffer, header);
    }
    for (const double gain : gains) {
        Append(buffer, Encode(gain));
    }
    return true;
}

// A size query counts as success too, and logs the info message.
bool internal::ComputeVignettingCorrectionParameter(IImage& image, unsigned char* buffer, unsigned int& size,
                                                    double& error) {
    if (!flatfield::CalculateFlatfieldTransferBlock(image, buffer, size, true, error)) {
        kvlog::LogTrace(GetVignettingLogCategory(), kvlog::LogLevel_Error,
                        "Computing vignetting correction parameters failed, check image!");
        return false;
    }
    kvlog::LogTrace(GetVignettingLogCategory(), kvlog::LogLevel_Info, "Computed vignetting correction parameters.");
    return true;
}

}  // namespace Kavrel
