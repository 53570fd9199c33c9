// Writers tell a kernel where a line goes, and zero whatever it does not compute: columns, padding and lines.
#pragma once

#include "converter/conversionplan.h"
#include "converter/linebuffer.h"

namespace Kavrel::ConverterImpl {

/// Outputs of more bytes than this are large. Tests may change it.
std::size_t& StreamingThreshold();

/// Large outputs in flight at the same moment, this one among them, from which on they are streamed.
constexpr std::size_t kLargeOutputsThatStream = 8;

/// Counts a large output as in flight in the process while it lives, and tells whether to stream it.
///
/// A large output would not stay in the caches for its reader. With fewer than eight at once, they are still written
/// faster through them: the staging copy costs more than streaming spares. With eight, they wait for the memory bus,
/// and streaming spares it the reading of what is about to be overwritten.
class CLargeOutput {
public:
    explicit CLargeOutput(std::size_t bytes);
    ~CLargeOutput();
    CLargeOutput(const CLargeOutput&) = delete;
    CLargeOutput& operator=(const CLargeOutput&) = delete;

    bool Streams() const { return m_streams; }

private:
    bool m_large;
    bool m_streams;
};

/// Walks the lines of one plane, downwards or upwards.
///
/// The lines of a plane that streams are written to a staging line first, which stays in the nearest cache, and
/// streamed from there to memory.
class CPlaneWriter {
public:
    CPlaneWriter(const SConversionPlan& plan, std::size_t planeIndex, bool streams);

    std::size_t GetPixelBytes() const { return m_pixelBytes; }
    /// Where the kernel writes the line.
    std::uint8_t* GetLine() const { return m_line; }
    /// Zeroes the rest of the line and moves on.
    void EndLine(std::size_t pixelsWritten);
    /// Zeroes the lines that are left.
    void FinishLines();

private:
    std::uint8_t* GetDestinationLine() const {
        return m_begin + (m_bottomUp ? m_lineCount - 1 - m_lineIndex : m_lineIndex) * m_stride;
    }
    std::uint8_t* FindLine() const;
    void EndStagedLine(std::size_t pixelsWritten);

    std::uint8_t* m_begin;
    std::uint8_t* m_end;
    std::size_t m_stride;
    std::size_t m_lineCount;
    std::size_t m_pixelBytes;
    bool m_bottomUp;
    std::size_t m_lineIndex = 0;
    std::unique_ptr<CLineBuffers> m_staging;
    std::uint8_t* m_line;
};

/// An output whose planes, one or three, all have the full size. The kernel writes straight into them.
template <std::size_t PlaneCount>
class CFullPlanesWriter {
public:
    explicit CFullPlanesWriter(const SConversionPlan& plan);

    /// Gives the kernel the lines that it writes.
    void SetLines(SLineJob& job) const;
    /// Completes the line that the kernel has written.
    void WriteLine();
    void FinishPlanes();

private:
    const SConversionPlan& m_plan;
    CLargeOutput m_output;
    std::array<CPlaneWriter, PlaneCount> m_planes;
};

using CSinglePlaneWriter = CFullPlanesWriter<1>;
using CTriplePlaneWriter = CFullPlanesWriter<3>;
using CRgbPlanarWriter = CTriplePlaneWriter;
using CYCbCr444PlanarWriter = CTriplePlaneWriter;

/// YCbCr with one chroma sample for two columns of `LinesPerChromaLine` lines. The kernel writes luma, and chroma for
/// each pair of pixels. Of 4:2:0, the upper line of two stores its pairs' sums, and the lower one the means of all
/// four.
template <std::size_t LinesPerChromaLine>
class CSubsampledWriter {
public:
    explicit CSubsampledWriter(const SConversionPlan& plan);

    void SetLines(SLineJob& job) const;
    void WriteLine();
    void FinishPlanes();

private:
    /// Whether the kernel writes this line's chroma into the planes.
    bool ChromaIsDue() const;

    const SConversionPlan& m_plan;
    CLargeOutput m_output;
    std::array<CPlaneWriter, 3> m_planes;
    std::size_t m_pairs;
    /// Of Cb and of Cr, a word for each pair.
    CLineBuffers m_sums;
    std::size_t m_line = 0;
};

using CYCbCr422PlanarWriter = CSubsampledWriter<1>;
using CYCbCr420PlanarWriter = CSubsampledWriter<2>;

}  // namespace Kavrel::ConverterImpl
