/*
 * Unpacks packed source lines one at a time into scratch memory and hands the kernel a pointer to
 * the result.
 */
#include "converter/linereaders.h"

namespace Kavrel::ConverterImpl {

CPackedLineReader::CPackedLineReader(const SConversionPlan& plan, EUnpackTo to, std::size_t keptLines)
    : m_base(plan.source.buffer),
      m_bitStride(plan.source.geometry.BitStride()),
      m_samplesPerLine(std::size_t{plan.source.geometry.planes[0].width} * plan.source.info.samplesPerPixel),
      m_unpack(SelectLineUnpacker(plan.source.info)),
      m_leftShift(to == EUnpackTo::Bytes ? plan.leftShift : 0),
      m_keptLines(keptLines),
      m_lines(keptLines, m_samplesPerLine * (to == EUnpackTo::Bytes ? 1 : 2)) {}

void CPackedLineReader::ReadLine(std::uint32_t y, SourceLines& lines) const {
    std::uint8_t* line = m_lines[y % m_keptLines];
    m_unpack(line, m_base, m_samplesPerLine, y * m_bitStride, m_leftShift);
    lines[0] = line;
}

}  // namespace Kavrel::ConverterImpl
