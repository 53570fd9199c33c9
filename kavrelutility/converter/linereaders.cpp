#include "converter/linereaders.h"

namespace Kavrel::ConverterImpl {

CPackedLineReader::CPackedLineReader(const SConversionPlan& plan, std::size_t keptLines)
    : m_base(plan.source.buffer),
      m_bitStride(plan.source.geometry.BitStride()),
      m_samplesPerLine(std::size_t{plan.source.geometry.planes[0].width} * plan.source.info.samplesPerPixel),
      m_unpack(SelectUnpacker(plan.source.info)),
      m_keptLines(keptLines),
      m_lines(keptLines, m_samplesPerLine * sizeof(std::uint16_t)) {}

SourceLines CPackedLineReader::ReadLine(std::uint32_t y) const {
    std::uint8_t* line = m_lines[y % m_keptLines];
    m_unpack(line, m_base, m_samplesPerLine, y * m_bitStride);
    return {line};
}

}  // namespace Kavrel::ConverterImpl
