/*
 * Computes every output pixel by itself into channel values, then lays the planes out from these.
 * SKind reads sample counts and widths out of the type names, and the code branches on them.
 * Inside CModel, control runs from Convert over OutputPixel to Rgb or Yuv, which fetch through
 * Sample. GetSourceSize and Sample share BitStride, so the size and the positions of the lines
 * agree.
 */
#include "converter/model.h"

#include <algorithm>
#include <cmath>

namespace Kavrel::Test {

// Luma is rounded by the added half, chroma is only cut off. Pure blue (0, 0, 255) gives 29.57,
// 255.5 and 107.27, hence {29, 255, 107}. Regrouping the sums can change the floating-point
// rounding and with it a result.
Triplet ModelRgbToYCbCr(const Triplet& rgb) {
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    return {static_cast<int>(((0.587 * g + 0.299 * r) + 0.114 * b) + 0.5),
            static_cast<int>((0.5 * b - (0.331264 * g + 0.168736 * r)) + 128),
            static_cast<int>(((0.5 * r - 0.418688 * g) - 0.081312 * b) + 128)};
}

Triplet ModelYCbCrToRgb(const Triplet& ycc) {
    static const auto tables = [] {
        // The order must match the names bound to the tables below.
        const double coefficients[] = {1.772, 1.402, 0.714136286, 0.344136};
        std::array<std::array<int, 256>, 4> entries{};
        for (int table = 0; table < 4; ++table) {
            for (int i = 0; i < 256; ++i) {
                entries[table][i] = static_cast<int>(std::lround(coefficients[table] * 256 * (i - 128)));
            }
        }
        return entries;
    }();
    const auto& [cbToBlue, crToRed, crToGreen, cbToGreen] = tables;
    // Eight fractional bits, with a half for the later cut. Y 100 and Cr 255 give 25728 + 45582 =
    // 71310 for red, which the clamp holds at 65535.
    const int y = ycc[0] * 256 + 128;
    return {std::clamp(y + crToRed[ycc[2]], 0, 65535), std::clamp(y - cbToGreen[ycc[1]] - crToGreen[ycc[2]], 0, 65535),
            std::clamp(y + cbToBlue[ycc[1]], 0, 65535)};
}

namespace {

/// What the name of a type says.
struct SKind {
    // Members are initialised in the order of their declaration, and the last ones read earlier
    // ones, so the declarations must not be reordered. The text "42" is also found in "420", so
    // such a type halves both directions.
    explicit SKind(const SNamedType& named)
        : depth(static_cast<int>(DepthOf(named))),
          mono(named.Has("Mono")),
          bayer(named.Has("Bayer")),
          yuv(named.name[0] == 'Y'),
          bgr(named.Has("BGR")),
          alpha(named.Has("a8")),
          planar(named.Has("_Planar")),
          semiPlanar(named.Has("Semiplanar")),
          halfWidth(named.Has("42")),
          halfHeight(named.Has("420")),
          stream(named.name.ends_with('p') || named.Has("Lsb")),
          pairs(named.Has("Packed") && !stream),
          samplesInLine(mono || bayer || planar || semiPlanar ? 1
                        : yuv                                 ? 2
                        : alpha                               ? 4
                                                              : 3),
          sampleBits(stream      ? depth
                     : pairs     ? 12
                     : depth > 8 ? 16
                                 : 8) {}

    int depth;
    bool mono, bayer, yuv, bgr, alpha, planar, semiPlanar, halfWidth, halfHeight, stream, pairs;
    std::size_t samplesInLine, sampleBits;
};

// Without padding a line may start inside a byte; with padding it starts on one. Five samples of
// 12 bits take 60 bits, or with 3 bytes of padding (8 + 3) * 8 = 88.
std::size_t BitStride(const SModelCase& c, const SKind& in) {
    const std::size_t bits = c.width * in.samplesInLine * in.sampleBits;
    return c.sourcePadding == 0 ? bits : ((bits + 7) / 8 + c.sourcePadding) * 8;
}

class CModel {
public:
    // The case and the source are held by reference and must outlive the model. YUV drops an odd
    // last column whatever the edge handling: 5 becomes 4. Bayer gives up one column and line
    // unless extended, and the max keeps a size of 0 from wrapping.
    CModel(const SModelCase& c, const Bytes& source) : m_case(c), m_source(source), m_in(c.input), m_out(c.output) {
        const bool extend = c.edge == EEdge::Extend;
        m_columns = m_in.yuv ? c.width / 2 * 2 : m_in.bayer && !extend ? std::max(c.width, 1U) - 1 : c.width;
        m_lines = m_in.bayer && !extend ? std::max(c.height, 1U) - 1 : c.height;
    }

    SModelOutput Convert() const {
        const std::size_t width = m_case.edge == EEdge::Clip ? m_columns : m_case.width;
        const std::size_t height = m_case.edge == EEdge::Clip ? m_lines : m_case.height;
        const std::size_t pixelBytes = m_out.samplesInLine * m_out.sampleBits / 8;
        std::vector<Pixel> pixels;
        for (std::size_t i = 0; i < m_columns * m_lines; ++i) {
            pixels.push_back(OutputPixel(i % m_columns, i / m_columns));
        }

        SModelOutput output{};
        for (std::size_t plane = 0; plane < (m_out.planar ? 3 : 1); ++plane) {
            const std::size_t stepX = plane > 0 && m_out.halfWidth ? 2 : 1;
            const std::size_t stepY = plane > 0 && m_out.halfHeight ? 2 : 1;
            // Chroma halves the padding along with the pixels: 77 pixels and 9 bytes of padding
            // give (86 + 1) / 2 = 43 bytes, 39 of them samples.
            const std::size_t stride = (width * pixelBytes + m_case.destinationPadding + stepX - 1) / stepX;
            const std::size_t lines = (height + stepY - 1) / stepY;
            const std::size_t start = output.bytes.size();
            // New bytes are zero, and what lies outside m_columns and m_lines stays so.
            output.bytes.resize(start + stride * lines);
            output.lastPadding = lines == 0 ? 0 : stride - (width + stepX - 1) / stepX * pixelBytes;

            for (std::size_t y = 0; y < m_lines; y += stepY) {
                // Flipping counts from the full number of lines, so lines that were not computed
                // come first in memory.
                std::size_t at = start + (m_case.flip ? lines - 1 - y / stepY : y / stepY) * stride;
                for (std::size_t i = 0; i < m_columns * m_out.samplesInLine; i += stepX) {
                    const int value =
                        Mean(pixels, plane + i % m_out.samplesInLine, i / m_out.samplesInLine, y, stepX, stepY);
                    for (std::size_t bit = 0; bit < m_out.sampleBits; bit += 8) {
                        output.bytes.at(at++) = static_cast<std::uint8_t>(value >> bit);
                    }
                }
            }
        }
        return output;
    }

private:
    using Pixel = std::array<int, 4>;

    /// The rounded mean over those pixels of a block that were computed.
    int Mean(const std::vector<Pixel>& pixels, std::size_t channel, std::size_t left, std::size_t top,
             std::size_t columns, std::size_t lines) const {
        // Blocks at the right and lower border may hold fewer pixels, so the divisor is counted.
        // It is at least 1, as a block starts at a computed pixel.
        int sum = 0, count = 0;
        for (std::size_t y = top; y < std::min(top + lines, m_lines); ++y) {
            for (std::size_t x = left; x < std::min(left + columns, m_columns); ++x, ++count) {
                sum += pixels[y * m_columns + x][channel];
            }
        }
        return (sum + count / 2) / count;
    }

    /// Sample `index` of a line. The lines of further planes count on behind those of the first.
    int Sample(std::size_t line, std::size_t index) const {
        const std::size_t bit = line * BitStride(m_case, m_in) + index * m_in.sampleBits;
        if (m_in.pairs) {
            // Two samples share three bytes, and the middle one holds the low bits of both. At
            // depth 12, 0xAB 0xCD 0xEF are 0xABD and 0xEFC.
            const int lowBits = m_in.depth - 8;
            const int high = m_source.at(bit % 8 == 0 ? bit / 8 : bit / 8 + 1);
            const int low = bit % 8 == 0 ? m_source.at(bit / 8 + 1) : m_source.at(bit / 8) >> 4;
            return high << lowBits | low % (1 << lowBits);
        }
        int value = 0;
        for (std::size_t i = 0; i < m_in.sampleBits; ++i) {
            value |= (m_source.at((bit + i) / 8) >> (bit + i) % 8 & 1) << i;
        }
        return value;
    }

    int DepthShift() const { return m_out.depth < m_in.depth || m_case.msbAligned ? m_out.depth - m_in.depth : 0; }
    static std::int64_t Shift(std::int64_t value, int left) { return left > 0 ? value << left : value >> -left; }
    // The modulo wraps and does not saturate: 0xF123 from 12 to 8 bits is 0xF12, then 0x12.
    int Scale(int value) const { return static_cast<int>(Shift(value, DepthShift()) % (1 << m_out.depth)); }

    int Grey(std::size_t x, std::size_t y) const {
        const int sample = Sample(y, x);
        const int inMax = (1 << m_in.depth) - 1, outMax = (1 << m_out.depth) - 1;
        if (m_case.gamma) {
            return static_cast<int>(std::pow(sample & inMax, *m_case.gamma) / std::pow(inMax, *m_case.gamma) * outMax +
                                    0.5);
        }
        // This saturates where Scale wraps: at eight bits, 200 shifted by 1 is 400 and becomes
        // 255.
        if (m_case.additionalShift != 0) {
            return static_cast<int>(
                std::min<std::int64_t>(Shift(sample & inMax, DepthShift() + m_case.additionalShift), outMax));
        }
        return Scale(sample);
    }

    Triplet BayerCell(std::size_t x, std::size_t y) const {
        const auto neighbour = [](std::size_t at, std::size_t size) {
            // The column or line before the last has the same parity as the one that is missing
            // after it, so the colour letter looked up below still fits.
            return at + 1 < size ? at + 1 : at > 0 ? at - 1 : 0;
        };
        const std::string_view firstLine = m_case.input.name.substr(5, 2);
        const std::string_view cell = firstLine == "RG"   ? "RGGB"
                                      : firstLine == "GR" ? "GRBG"
                                      : firstLine == "GB" ? "GBRG"
                                                          : "BGGR";
        Triplet rgb{};
        for (std::size_t dy = 0; dy < 2; ++dy) {
            for (std::size_t dx = 0; dx < 2; ++dx) {
                rgb[std::string_view("RGB").find(cell[(y + dy) % 2 * 2 + (x + dx) % 2])] +=
                    Sample(dy == 0 ? y : neighbour(y, m_case.height), dx == 0 ? x : neighbour(x, m_case.width));
            }
        }
        // A cell has two green samples, so their sum is halved, rounding down, before it is
        // scaled.
        return {Scale(rgb[0]), Scale(rgb[1] / 2), Scale(rgb[2])};
    }

    Triplet Yuv(std::size_t x, std::size_t y) const {
        // Both pixels of a pair take the chroma of the even one: in UYVY, x = 3 reads samples 7, 4
        // and 6.
        const std::size_t even = x / 2 * 2;
        if (m_in.semiPlanar) {
            const std::size_t line = m_case.height + (m_in.halfHeight ? y / 2 : y);
            return {Sample(y, x), Sample(line, even), Sample(line, even + 1)};
        }
        if (m_case.input.Has("UYVY")) {
            return {Sample(y, 2 * x + 1), Sample(y, 2 * even), Sample(y, 2 * even + 2)};
        }
        return {Sample(y, 2 * x), Sample(y, 2 * even + 1), Sample(y, 2 * even + 3)};
    }

    /// At the depth of the output.
    Triplet Rgb(std::size_t x, std::size_t y) const {
        if (m_in.bayer) {
            return BayerCell(x, y);
        }
        Triplet rgb = m_in.yuv ? ModelYCbCrToRgb(Yuv(x, y)) : Triplet{};
        for (std::size_t i = 0; i < 3; ++i) {
            rgb[i] = m_in.yuv      ? rgb[i] >> (16 - m_out.depth)
                     : m_in.mono   ? Grey(x, y)
                     : m_in.planar ? Scale(Sample(i * m_case.height + y, x))
                                   : Scale(Sample(y, x * m_in.samplesInLine + (m_in.bgr ? 2 - i : i)));
        }
        return rgb;
    }

    /// In memory order.
    Pixel OutputPixel(std::size_t x, std::size_t y) const {
        if (m_out.yuv) {
            const Triplet ycc = m_in.yuv ? Yuv(x, y) : ModelRgbToYCbCr(Rgb(x, y));
            return {ycc[0], ycc[1], ycc[2]};
        }
        const auto [r, g, b] = Rgb(x, y);
        if (m_out.mono) {
            // YUV keeps its own luma. The weights add up to 8, so a grey colour keeps its value.
            return {m_in.yuv ? Scale(Yuv(x, y)[0]) : (2 * r + 5 * g + b) >> 3};
        }
        return m_out.bgr ? Pixel{b, g, r, m_in.alpha ? Sample(y, 4 * x + 3) : 255} : Pixel{r, g, b};
    }

    const SModelCase& m_case;
    const Bytes& m_source;
    SKind m_in, m_out;
    /// What is computed.
    std::size_t m_columns, m_lines;
};

}  // namespace

std::size_t GetSourceSize(const SModelCase& c) {
    const SKind in(c.input);
    const std::size_t chromaLines = !in.semiPlanar ? 0 : in.halfHeight ? (c.height + 1) / 2 : c.height;
    // Only the total is rounded up to a byte: three lines of 60 bits are 180 bits, or 23 bytes.
    return (BitStride(c, in) * ((in.planar ? 3 : 1) * c.height + chromaLines) + 7) / 8;
}

SModelOutput ConvertByModel(const SModelCase& c, const Bytes& source) {
    return CModel(c, source).Convert();
}

}  // namespace Kavrel::Test
