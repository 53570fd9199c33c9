// Readers hand the lines of a source to a kernel. Each is built from the plan, and asked for the lines in order.
//
// A reader writes the lines where the kernel reads them, one pointer at a time. Returned through a copy, they would be
// read back in wider pieces than they were stored, which no store can forward: that read, and the kernel's loads that
// wait for it, would then wait until every earlier store has reached the cache, the whole previous line of output.
#pragma once

#include "converter/conversionplan.h"
#include "converter/linebuffer.h"
#include "converter/unpacker.h"

namespace Kavrel::ConverterImpl {

/// Lines that a kernel can read where they lie: one of each plane.
class CLineReader {
public:
    explicit CLineReader(const SConversionPlan& plan) : m_source(plan.source) {}

    void ReadLine(std::uint32_t y, SourceLines& lines) const {
        lines[0] = m_source.buffer + y * m_source.geometry.planes[0].stride;
        const std::size_t line = m_source.info.HasHalfHeightChromaPlanes() ? y / 2 : y;
        for (std::size_t i = 1; i < m_source.geometry.planeCount; ++i) {
            const SPlaneGeometry& plane = m_source.geometry.planes[i];
            lines[i] = m_source.buffer + plane.offset + line * plane.stride;
        }
    }

private:
    const SPlannedImage<const std::uint8_t>& m_source;
};

/// The kernels read luma and chroma from their own planes, so nothing has to be interleaved first.
using CSemiplanarLineReader = CLineReader;

enum class EUnpackTo { Words, Bytes };

/// Unpacks each line into words, or into bytes as the kernel would take them for the output (see LineUnpacker). The
/// last `keptLines` lines stay valid.
class CPackedLineReader {
public:
    explicit CPackedLineReader(const SConversionPlan& plan, EUnpackTo to = EUnpackTo::Words, std::size_t keptLines = 1);

    void ReadLine(std::uint32_t y, SourceLines& lines) const;

private:
    const std::uint8_t* m_base;
    std::uint64_t m_bitStride;
    std::size_t m_samplesPerLine;
    LineUnpacker* m_unpack;
    int m_leftShift;
    std::size_t m_keptLines;
    CLineBuffers m_lines;
};

/// A Bayer line serves two lines of the output, and is unpacked once. Its greens are averaged at their own depth.
class CPackedBayerLineReader : public CPackedLineReader {
public:
    explicit CPackedBayerLineReader(const SConversionPlan& plan) : CPackedLineReader(plan, EUnpackTo::Words, 2) {}
};

/// Bytes for an output of bytes, which makes half the work for the kernel. Only where the kernel takes samples as they
/// are, before any arithmetic.
inline EUnpackTo ChooseUnpacking(const SConversionPlan& plan) {
    return plan.destination.info.SampleBytes() == 1 ? EUnpackTo::Bytes : EUnpackTo::Words;
}

/// The bytes of a sample as the kernel sees it.
inline unsigned GetKernelSampleBytes(const SConversionPlan& plan, EUnpackTo to) {
    return plan.source.info.packing != EPacking::None && to == EUnpackTo::Bytes ? 1 : plan.source.info.SampleBytes();
}

}  // namespace Kavrel::ConverterImpl
