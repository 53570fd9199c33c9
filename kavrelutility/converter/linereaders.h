// Readers hand the lines of a source to a kernel. Each is built from the plan, and asked for the lines in order.
#pragma once

#include "converter/conversionplan.h"
#include "converter/linebuffer.h"
#include "converter/unpacker.h"

namespace Kavrel::ConverterImpl {

/// Lines that a kernel can read where they lie: one of each plane.
class CLineReader {
public:
    explicit CLineReader(const SConversionPlan& plan) : m_source(plan.source) {}

    SourceLines ReadLine(std::uint32_t y) const {
        SourceLines lines{m_source.buffer + y * m_source.geometry.planes[0].stride};
        const std::size_t line = m_source.info.HasHalfHeightChromaPlanes() ? y / 2 : y;
        for (std::size_t i = 1; i < m_source.geometry.planeCount; ++i) {
            const SPlaneGeometry& plane = m_source.geometry.planes[i];
            lines[i] = m_source.buffer + plane.offset + line * plane.stride;
        }
        return lines;
    }

private:
    const SPlannedImage<const std::uint8_t>& m_source;
};

/// The kernels read luma and chroma from their own planes, so nothing has to be interleaved first.
using CSemiplanarLineReader = CLineReader;

/// Unpacks each line into words. The last `keptLines` lines stay valid.
class CPackedLineReader {
public:
    explicit CPackedLineReader(const SConversionPlan& plan, std::size_t keptLines = 1);

    SourceLines ReadLine(std::uint32_t y) const;

private:
    const std::uint8_t* m_base;
    std::uint64_t m_bitStride;
    std::size_t m_samplesPerLine;
    Unpacker* m_unpack;
    std::size_t m_keptLines;
    CLineBuffers m_lines;
};

/// A Bayer line serves two lines of the output, and is unpacked once.
class CPackedBayerLineReader : public CPackedLineReader {
public:
    explicit CPackedBayerLineReader(const SConversionPlan& plan) : CPackedLineReader(plan, 2) {}
};

}  // namespace Kavrel::ConverterImpl
