#include "converter/planewriters.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace Kavrel::ConverterImpl {
namespace {

template <std::size_t... Index>
std::array<CPlaneWriter, sizeof...(Index)> MakePlanes(const SConversionPlan& plan, std::index_sequence<Index...>) {
    return {CPlaneWriter(plan, Index)...};
}

void RepeatLastPixel(std::uint8_t* line, std::size_t pixels, std::size_t pixelBytes) {
    std::memcpy(line + pixels * pixelBytes, line + (pixels - 1) * pixelBytes, pixelBytes);
}

/// Adds the extra pixel, if the plan has one, behind what the kernel wrote. Returns the pixels that the line then has.
std::size_t ExtendLine(const SConversionPlan& plan, std::uint8_t* line, std::size_t pixelBytes) {
    if (!plan.repeatLastPixel) {
        return plan.pixelsPerLine;
    }
    RepeatLastPixel(line, plan.pixelsPerLine, pixelBytes);
    return plan.pixelsPerLine + std::size_t{1};
}

void CompleteLine(const SConversionPlan& plan, CPlaneWriter& plane) {
    plane.EndLine(ExtendLine(plan, plane.GetLine(), plane.GetPixelBytes()));
}

}  // namespace

CPlaneWriter::CPlaneWriter(const SConversionPlan& plan, std::size_t planeIndex)
    : m_begin(plan.destination.buffer + plan.destination.geometry.planes[planeIndex].offset),
      m_end(plan.destinationEnd),
      m_stride(plan.destination.geometry.planes[planeIndex].stride),
      m_lineCount(plan.destination.geometry.planes[planeIndex].height),
      m_pixelBytes(plan.destination.info.IsPlanar() ? plan.destination.info.SampleBytes()
                                                    : plan.destination.info.BitsPerPixel() / 8),
      m_bottomUp(plan.bottomUp) {}

void CPlaneWriter::EndLine(std::size_t pixelsWritten) {
    std::uint8_t* line = GetLine();
    const std::size_t written = pixelsWritten * m_pixelBytes;
    const std::size_t room = std::min(m_stride, static_cast<std::size_t>(m_end - line));
    if (written < room) {
        std::memset(line + written, 0, room - written);
    }
    ++m_line;
}

void CPlaneWriter::FinishLines() {
    while (m_line < m_lineCount) {
        EndLine(0);
    }
}

template <std::size_t PlaneCount>
CFullPlanesWriter<PlaneCount>::CFullPlanesWriter(const SConversionPlan& plan)
    : m_plan(plan), m_planes(MakePlanes(plan, std::make_index_sequence<PlaneCount>())) {}

template <std::size_t PlaneCount>
SinkLines CFullPlanesWriter<PlaneCount>::GetLines() const {
    SinkLines lines{};
    std::transform(m_planes.begin(), m_planes.end(), lines.begin(), std::mem_fn(&CPlaneWriter::GetLine));
    return lines;
}

template <std::size_t PlaneCount>
void CFullPlanesWriter<PlaneCount>::WriteLine() {
    for (CPlaneWriter& plane : m_planes) {
        CompleteLine(m_plan, plane);
    }
}

template <std::size_t PlaneCount>
void CFullPlanesWriter<PlaneCount>::FinishPlanes() {
    for (CPlaneWriter& plane : m_planes) {
        plane.FinishLines();
    }
}

template <std::size_t LinesPerChromaLine>
CSubsampledWriter<LinesPerChromaLine>::CSubsampledWriter(const SConversionPlan& plan)
    : m_plan(plan),
      m_planes(MakePlanes(plan, std::make_index_sequence<3>())),
      m_chroma(2 * LinesPerChromaLine, 2 * std::size_t{plan.destination.geometry.planes[1].width}),
      m_average(SelectChromaAverageKernel()) {}

template <std::size_t LinesPerChromaLine>
std::uint8_t* CSubsampledWriter<LinesPerChromaLine>::GetChromaBuffer(std::size_t plane, std::size_t y) const {
    return m_chroma[2 * (y % LinesPerChromaLine) + plane - 1];
}

template <std::size_t LinesPerChromaLine>
SinkLines CSubsampledWriter<LinesPerChromaLine>::GetLines() const {
    return {m_planes[0].GetLine(), GetChromaBuffer(1, m_line), GetChromaBuffer(2, m_line)};
}

template <std::size_t LinesPerChromaLine>
void CSubsampledWriter<LinesPerChromaLine>::WriteLine() {
    CompleteLine(m_plan, m_planes[0]);
    const std::size_t y = m_line++;
    const bool chromaIsDue = m_line % LinesPerChromaLine == 0 || m_line == m_plan.linesToProduce;

    for (const std::size_t plane : {1, 2}) {
        std::uint8_t* line = GetChromaBuffer(plane, y);
        const std::size_t pixels = ExtendLine(m_plan, line, 1);
        if (pixels % 2 != 0) {
            RepeatLastPixel(line, pixels, 1);
        }
        if (chromaIsDue) {
            const std::size_t samples = HalfRoundedUp(pixels);
            m_average({.in = {GetChromaBuffer(plane, 0), line}, .out = {m_planes[plane].GetLine()}, .width = samples});
            m_planes[plane].EndLine(samples);
        }
    }
}

template <std::size_t LinesPerChromaLine>
void CSubsampledWriter<LinesPerChromaLine>::FinishPlanes() {
    for (CPlaneWriter& plane : m_planes) {
        plane.FinishLines();
    }
}

template class CFullPlanesWriter<1>;
template class CFullPlanesWriter<3>;
template class CSubsampledWriter<1>;
template class CSubsampledWriter<2>;

}  // namespace Kavrel::ConverterImpl
