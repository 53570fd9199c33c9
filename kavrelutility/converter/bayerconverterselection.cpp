#include "converter/convertlines.h"
#include "converter/pixelformatconverter.h"
#include "core/bayersite.h"

namespace Kavrel::ConverterImpl {
namespace {

/// A frame whose source is larger than this does not fit the caches of a core.
constexpr std::size_t kLargeSourceBytes = std::size_t{4} << 20;

/// Pairs each line with the one below it. The last line has the one above instead, which holds the same colours.
template <class Reader>
class CLinePairReader {
public:
    CLinePairReader(const SConversionPlan& plan, SBayerSite red)
        : m_reader(plan), m_height(plan.source.geometry.planes[0].height), m_redLine(red.line) {}

    /// The lines of the reader below pass through `lines` on their way.
    void ReadLine(std::uint32_t y, SourceLines& lines) {
        if (y == 0) {
            m_reader.ReadLine(0, lines);
            m_byParity.fill(lines[0]);
        }
        if (y + 1 < m_height) {
            m_reader.ReadLine(y + 1, lines);
            m_byParity[(y + 1) % 2] = lines[0];
        }
        lines[0] = m_byParity[m_redLine];
        lines[1] = m_byParity[1 - m_redLine];
    }

private:
    Reader m_reader;
    std::uint32_t m_height;
    std::uint32_t m_redLine;
    /// The latest even line and the latest odd one.
    std::array<const std::uint8_t*, 2> m_byParity{};
};

void SelectAndConvertBayer(const SConversionPlan& plan) {
    const SPixelTypeInfo& input = plan.source.info;
    const SBayerSite red = GetRedSite(GetBayerPattern(input.type));
    SLineJob job = plan.MakeJob();
    job.redColumn = red.column;
    job.columnStep = plan.source.geometry.planes[0].width > 1 ? 1 : 0;

    const bool largeFrame = plan.source.geometry.size > kLargeSourceBytes;
    LineKernel* const demosaicBayerLine = SelectBayerKernel(input.SampleBytes(), plan.sink, largeFrame);
    if (input.packing == EPacking::None) {
        ConvertLines<CLinePairReader<CLineReader>>(plan, demosaicBayerLine, job, red);
    } else {
        ConvertLines<CLinePairReader<CPackedBayerLineReader>>(plan, demosaicBayerLine, job, red);
    }
}

}  // namespace

void CPixelFormatConverterBayer::Convert(const SConversion& conversion) const {
    SConversionPlan plan = Plan(conversion, kInputs, ConverterError::kBayerSelection);
    if (conversion.edgeHandling == EEdgeHandling::Extend) {
        // Mirrored, the cell of the last column is that of the column before it. A single column is its own cell.
        plan.repeatLastPixel = conversion.width > 1;
        plan.pixelsPerLine = plan.repeatLastPixel ? conversion.width - 1 : conversion.width;
        plan.linesToProduce = conversion.height;
    }
    SelectAndConvertBayer(plan);
}

}  // namespace Kavrel::ConverterImpl
