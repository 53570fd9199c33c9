#include "converter/planewriters.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

#include "converter/kernels/streaming.h"

namespace Kavrel::ConverterImpl {
namespace {

constinit std::atomic<std::size_t> largeOutputsInFlight = 0;

/// The largest cache that the system reports for the first processor, or 0 if it reports none. It allocates nothing,
/// so that it cannot change what the first conversion of a process allocates.
std::size_t FindLargestCache() {
    std::size_t largest = 0;
    for (char index = '0'; index <= '9'; ++index) {
        char path[] = "/sys/devices/system/cpu/cpu0/cache/index0/size";
        path[sizeof path - 7] = index;
        const int file = open(path, O_RDONLY | O_CLOEXEC);
        if (file < 0) {
            break;
        }
        char text[32] = {};
        const ssize_t length = read(file, text, sizeof text - 1);
        close(file);
        char* unit = text;
        const std::size_t size = length > 0 ? std::strtoull(text, &unit, 10) : 0;
        largest = std::max(largest, size << (*unit == 'M' ? 20 : *unit == 'K' ? 10 : 0));
    }
    return largest;
}

template <std::size_t... Index>
std::array<CPlaneWriter, sizeof...(Index)> MakePlanes(const SConversionPlan& plan, bool streams,
                                                      std::index_sequence<Index...>) {
    return {CPlaneWriter(plan, Index, streams)...};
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

std::size_t& StreamingThreshold() {
    // The C library's memcpy streams what would crowd out its share of the last-level cache. An output larger than the
    // whole of it cannot wait there for its reader, and where many converters share the memory bus, is better written
    // without first reading each cache line. Smaller ones are not: streamed, they would be read back from memory.
    // Without word of the caches, 32 MiB is the last level of a large desktop processor.
    static std::size_t threshold = [] {
        const std::size_t cache = FindLargestCache();
        return cache != 0 ? cache : std::size_t{32} << 20;
    }();
    return threshold;
}

CLargeOutput::CLargeOutput(std::size_t bytes)
    : m_large(bytes > StreamingThreshold()),
      m_streams(m_large &&
                largeOutputsInFlight.fetch_add(1, std::memory_order_relaxed) + 1 >= kLargeOutputsThatStream) {}

CLargeOutput::~CLargeOutput() {
    if (m_large) {
        largeOutputsInFlight.fetch_sub(1, std::memory_order_relaxed);
    }
}

CPlaneWriter::CPlaneWriter(const SConversionPlan& plan, std::size_t planeIndex, bool streams)
    : m_begin(plan.destination.buffer + plan.destination.geometry.planes[planeIndex].offset),
      m_end(plan.destinationEnd),
      m_stride(plan.destination.geometry.planes[planeIndex].stride),
      m_lineCount(plan.destination.geometry.planes[planeIndex].height),
      m_pixelBytes(plan.destination.info.IsPlanar() ? plan.destination.info.SampleBytes()
                                                    : plan.destination.info.BitsPerPixel() / 8),
      m_bottomUp(plan.bottomUp),
      m_staging(streams ? std::make_unique<CLineBuffers>(1, m_stride + kCacheLine) : nullptr),
      m_line(FindLine()) {}

std::uint8_t* CPlaneWriter::FindLine() const {
    if (m_lineIndex == m_lineCount) {
        return nullptr;
    }
    std::uint8_t* destination = GetDestinationLine();
    if (!m_staging) {
        return destination;
    }
    // At the same place in its cache line as the destination, so that the kernel's stores are aligned to both.
    return (*m_staging)[0] + reinterpret_cast<std::uintptr_t>(destination) % kCacheLine;
}

void CPlaneWriter::EndLine(std::size_t pixelsWritten) {
    if (m_staging) {
        return EndStagedLine(pixelsWritten);
    }
    const std::size_t written = pixelsWritten * m_pixelBytes;
    const std::size_t room = std::min(m_stride, static_cast<std::size_t>(m_end - m_line));
    if (written < room) {
        std::memset(m_line + written, 0, room - written);
    }
    ++m_lineIndex;
    m_line = FindLine();
}

void CPlaneWriter::EndStagedLine(std::size_t pixelsWritten) {
    std::uint8_t* destination = GetDestinationLine();
    const std::size_t written = pixelsWritten * m_pixelBytes;
    const std::size_t room = std::min(m_stride, static_cast<std::size_t>(m_end - destination));
    if (written < room) {
        std::memset(m_line + written, 0, room - written);
    }
    StreamLine(destination, m_line, room);
    ++m_lineIndex;
    m_line = FindLine();
}

void CPlaneWriter::FinishLines() {
    while (m_lineIndex < m_lineCount) {
        EndLine(0);
    }
}

template <std::size_t PlaneCount>
CFullPlanesWriter<PlaneCount>::CFullPlanesWriter(const SConversionPlan& plan)
    : m_plan(plan),
      m_output(plan.destination.geometry.size),
      m_planes(MakePlanes(plan, m_output.Streams(), std::make_index_sequence<PlaneCount>())) {}

template <std::size_t PlaneCount>
void CFullPlanesWriter<PlaneCount>::SetLines(SLineJob& job) const {
    std::transform(m_planes.begin(), m_planes.end(), job.out.begin(), std::mem_fn(&CPlaneWriter::GetLine));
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
    if (m_output.Streams()) {
        FinishStreaming();
    }
}

template <std::size_t LinesPerChromaLine>
CSubsampledWriter<LinesPerChromaLine>::CSubsampledWriter(const SConversionPlan& plan)
    : m_plan(plan),
      m_output(plan.destination.geometry.size),
      m_planes(MakePlanes(plan, m_output.Streams(), std::make_index_sequence<3>())),
      m_pairs(HalfRoundedUp(std::size_t{plan.pixelsPerLine} + (plan.repeatLastPixel ? 1 : 0))),
      m_sums(LinesPerChromaLine == 2 ? 2 : 0, 2 * m_pairs) {}

template <std::size_t LinesPerChromaLine>
bool CSubsampledWriter<LinesPerChromaLine>::ChromaIsDue() const {
    return (m_line + 1) % LinesPerChromaLine == 0 || m_line + 1 == m_plan.linesToProduce;
}

template <std::size_t LinesPerChromaLine>
void CSubsampledWriter<LinesPerChromaLine>::SetLines(SLineJob& job) const {
    job.out[0] = m_planes[0].GetLine();
    if (!ChromaIsDue()) {
        job.chromaPairs = EChromaPairs::Sums;
        job.out[1] = m_sums[0];
        job.out[2] = m_sums[1];
        return;
    }
    // A line of 4:2:2, or a last line of 4:2:0 without a partner, has only its own pairs.
    const bool below = m_line % LinesPerChromaLine != 0;
    job.chromaPairs = below ? EChromaPairs::MeansWithAbove : EChromaPairs::Means;
    job.chromaAbove = {m_sums[0], m_sums[1]};
    job.out[1] = m_planes[1].GetLine();
    job.out[2] = m_planes[2].GetLine();
}

template <std::size_t LinesPerChromaLine>
void CSubsampledWriter<LinesPerChromaLine>::WriteLine() {
    CompleteLine(m_plan, m_planes[0]);
    if (ChromaIsDue()) {
        m_planes[1].EndLine(m_pairs);
        m_planes[2].EndLine(m_pairs);
    }
    ++m_line;
}

template <std::size_t LinesPerChromaLine>
void CSubsampledWriter<LinesPerChromaLine>::FinishPlanes() {
    for (CPlaneWriter& plane : m_planes) {
        plane.FinishLines();
    }
    if (m_output.Streams()) {
        FinishStreaming();
    }
}

template class CFullPlanesWriter<1>;
template class CFullPlanesWriter<3>;
template class CSubsampledWriter<1>;
template class CSubsampledWriter<2>;

}  // namespace Kavrel::ConverterImpl
