/*
 * Reads one pixel from a raw image buffer and returns its samples as integers, together with their
 * kind and bit depth. ReadPixelData checks the position, lets GetKind classify the pixel, checks
 * the buffer's size and only then has CSampleReader touch the memory. The reader has separate ways
 * for 4:2:2 pairs, for packed samples and for samples of whole bytes. GetKind thereby decides what
 * is read at all: an undefined kind returns before the size check.
 */
#include "core/pixeldata.h"

#include <kavrel/base/pixelarithmetic.h>

#include <span>
#include <utility>

#include "converter/unpacker.h"
#include "core/bayersite.h"
#include "core/errors.h"

namespace Kavrel {
namespace {

/// Reads the samples of the pixels of one line.
class CSampleReader {
public:
    // Keeps a plain pointer into the image's buffer, so the buffer must outlive the reader. The
    // picture line y becomes a line in memory once, here, and all address arithmetic uses that.
    CSampleReader(const SImageView& image, std::uint32_t y)
        : m_buffer(image.Bytes()),
          m_info(GetPixelTypeInfo(image.format.pixelType)),
          m_geometry(image.format.Geometry()),
          m_format(image.format),
          m_line(image.format.MemoryLine(y)),
          m_partnerInPadding(image.partnerInPadding) {}

    /// The samples of a pixel, in memory order.
    void ReadPixel(std::uint32_t x, std::span<std::int32_t> samples) const {
        // Packed samples need not start at a byte boundary, so Read, which addresses whole bytes,
        // cannot fetch them.
        if (m_info.packing != EPacking::None) {
            ReadPacked(x, samples);
            return;
        }
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // In a planar image, sample i lies in plane i at index x. Otherwise the samples of a
            // pixel are neighbours: with three per pixel, x = 5 reads the indexes 15, 16 and 17.
            samples[i] = m_info.IsPlanar() ? Read(i, x) : Read(0, x * samples.size() + i);
        }
    }

    /// Y, U and V of a pixel of a packed 4:2:2 line.
    void ReadYuv(std::uint32_t x, std::span<std::int32_t> samples) const {
        const std::size_t lumaByte = m_info.order == ESampleOrder::Uyvy ? 1 : 0;
        // Two neighbouring pixels share one U and one V in four bytes. For x = 3 in Uyvy order the
        // pair starts at 2, so Y is byte 7, U byte 4 and V byte 6. In the other order they are the
        // bytes 6, 5 and 7.
        const std::size_t pair = x - x % 2;
        samples[0] = Read(0, 2 * std::size_t{x} + lumaByte);
        samples[1] = Read(0, 2 * pair + 1 - lumaByte);
        // The last pixel of an odd line has no partner to carry its V, unless the padding holds one.
        samples[2] =
            pair + 1 < m_format.width || m_partnerInPadding ? Read(0, 2 * pair + 3 - lumaByte) : kNeutralChroma;
    }

private:
    // Puts the low byte first whatever the host's byte order, and works at odd addresses too.
    static std::int32_t ReadWord(const std::uint8_t* bytes) { return bytes[0] | bytes[1] << 8; }

    std::int32_t Read(std::size_t planeIndex, std::size_t sampleIndex) const {
        const SPlaneGeometry& plane = m_geometry.planes[planeIndex];
        const std::uint8_t* line = m_buffer + plane.offset + m_line * plane.stride;
        if (m_info.SampleBytes() == 2) {
            return ReadWord(line + 2 * sampleIndex);
        }
        // Only Mono8s is signed: the byte 0xFF reads as -1 there and as 255 in other types.
        return m_info.type == Mono8s ? static_cast<std::int8_t>(line[sampleIndex]) : line[sampleIndex];
    }

    void ReadPacked(std::uint32_t x, std::span<std::int32_t> samples) const {
        const std::uint64_t lineBits =
            m_format.paddingX == 0 ? ComputePlaneStrideBits(m_info.type, m_format.width) : m_geometry.BitStride();
        const std::uint64_t bitPos = m_line * lineBits + ComputePlaneStrideBits(m_info.type, x);
        // Each sample is unpacked to two bytes, low byte first, so there is room for three
        // samples.
        std::uint8_t words[2 * 3];
        ConverterImpl::SelectUnpacker(m_info)(words, m_buffer, samples.size(), bitPos);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = ReadWord(words + 2 * i);
        }
    }

    const std::uint8_t* m_buffer;
    SPixelTypeInfo m_info;
    SBufferGeometry m_geometry;
    SImageFormat m_format;
    std::size_t m_line;
    bool m_partnerInPadding;
};

EPixelDataKind GetBayerKind(EBayerPattern pattern, std::uint32_t x, std::uint32_t y) {
    const SBayerSite red = GetRedSite(pattern);
    const bool redColumn = x % 2 == red.column;
    const bool redLine = y % 2 == red.line;
    return redColumn != redLine ? PixelDataKind_BayerG : redLine ? PixelDataKind_BayerR : PixelDataKind_BayerB;
}

EPixelDataKind GetKind(const SPixelTypeInfo& info, std::uint32_t x, std::uint32_t y) {
    if (const EBayerPattern pattern = GetBayerPattern(info.type); pattern != BayerPattern_None) {
        return GetBayerKind(pattern, x, y);
    }
    if (info.order == ESampleOrder::Grey) {
        return PixelDataKind_Mono;
    }
    if (HasPixelPairs(info)) {
        return PixelDataKind_YUV;
    }
    // Colour types that are packed into words fall through to the undefined kind.
    if ((info.order == ESampleOrder::Rgb || info.order == ESampleOrder::Bgr) && info.packing != EPacking::Words) {
        return info.samplesPerPixel == 4 ? PixelDataKind_RGBA : PixelDataKind_RGB;
    }
    return PixelDataKind_Undefined;
}

}  // namespace

SPixelData ReadPixelData(std::uint32_t x, std::uint32_t y, const SImageView& image) {
    const SImageFormat& format = image.format;
    if (x >= format.width || y >= format.height) {
        Throw(CoreError::kPixelOutsideImage, x, y, format.width, format.height);
    }
    const SPixelTypeInfo info = GetPixelTypeInfo(format.pixelType);
    SPixelData pixel;
    pixel.PixelDataKind = GetKind(info, x, y);
    if (pixel.PixelDataKind == PixelDataKind_Undefined) {
        // The other members stay as the construction of SPixelData left them.
        return pixel;
    }
    // A caller's own image may say that its pixels lie in less memory than they need.
    const std::size_t required = format.Geometry().size;
    if (image.size < required) {
        Throw(CoreError::kPixelOfSmallImage, format.pixelType, format.width, format.height, format.paddingX, image.size,
              required);
    }
    pixel.BitDepth = BitDepth(format.pixelType);

    const CSampleReader reader(image, y);
    // This is a view of the result's own array, so the reader and the swap below write straight
    // into the pixel.
    const std::span samples(pixel.Data, info.samplesPerPixel);
    if (pixel.PixelDataKind == PixelDataKind_YUV) {
        reader.ReadYuv(x, samples);
    } else {
        reader.ReadPixel(x, samples);
    }
    // The reader delivers memory order, which is B, G, R here. Swapping the outer two puts red
    // first, and a fourth sample keeps its place.
    if (info.order == ESampleOrder::Bgr) {
        std::swap(samples[0], samples[2]);
    }
    return pixel;
}

}  // namespace Kavrel
