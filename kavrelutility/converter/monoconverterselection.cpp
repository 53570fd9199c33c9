/*
 * Converts a grey source by one of three routes. Without a table, the grey kernel does all the
 * work. With a table and one sample per output pixel, the table takes the kernel's place. With a
 * table and several samples per pixel, each line is mapped first and the grey kernel then writes
 * the mapped samples to the sink. The source's packing decides which reader feeds the chosen
 * route.
 */
#include "converter/convertlines.h"
#include "converter/pixelformatconvertermono.h"

#include <type_traits>

namespace Kavrel::ConverterImpl {
namespace {

/// Gives the lines of another reader as the table maps them, at the depth of the output.
template <class Reader>
class CMappedLineReader {
public:
    CMappedLineReader(const SConversionPlan& plan, const CLookupTable& table)
        : m_plan(plan),
          m_table(table),
          m_reader(plan),
          m_line(1, std::size_t{plan.pixelsPerLine} * plan.destination.info.SampleBytes()) {}

    void ReadLine(std::uint32_t y, SourceLines& lines) const {
        m_reader.ReadLine(y, lines);
        m_table.MapLine(lines[0], m_plan.source.info.SampleBytes(), m_line[0], m_plan.pixelsPerLine);
        // Replaces the pointer that the inner reader set. There is a single scratch line, so the
        // next call overwrites what this one returned.
        lines[0] = m_line[0];
    }

private:
    const SConversionPlan& m_plan;
    const CLookupTable& m_table;
    Reader m_reader;
    CLineBuffers m_line;
};

template <class Reader>
void ConvertGreyLines(const SConversionPlan& plan, const CLookupTable& table) {
    const unsigned inputBytes = plan.source.info.SampleBytes();
    SLineJob job = plan.MakeJob();
    if (table.IsEmpty()) {
        if constexpr (std::is_same_v<Reader, CPackedLineReader>) {
            // Only this route may unpack to bytes. The table routes keep the reader's default of
            // words, because a table is indexed by the sample at its full depth.
            const EUnpackTo unpacking = ChooseUnpacking(plan);
            ConvertLines<Reader>(plan, SelectGreyKernel(GetKernelSampleBytes(plan, unpacking), plan.sink), job,
                                 unpacking);
        } else {
            ConvertLines<Reader>(plan, SelectGreyKernel(inputBytes, plan.sink), job);
        }
    } else if (plan.destination.info.samplesPerPixel == 1) {
        const auto mapLine = [&](const SLineJob& line) {
            table.MapLine(line.in[0], inputBytes, line.out[0], line.width);
        };
        ConvertLines<Reader>(plan, mapLine, job);
    } else {
        // The table has already brought the samples to the output's depth, so a shift in the
        // kernel would be applied on top of it.
        job.leftShift = 0;
        ConvertLines<CMappedLineReader<Reader>>(plan, SelectGreyKernel(plan.destination.info.SampleBytes(), plan.sink),
                                                job, table);
    }
}

}  // namespace

void SelectAndConvertMono(const SConversionPlan& plan, const CLookupTable& table) {
    if (plan.source.info.packing == EPacking::None) {
        ConvertGreyLines<CLineReader>(plan, table);
    } else {
        ConvertGreyLines<CPackedLineReader>(plan, table);
    }
}

}  // namespace Kavrel::ConverterImpl
