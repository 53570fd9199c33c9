// The one line loop: reader, kernel, writer.
#pragma once

#include "converter/linereaders.h"
#include "converter/planewriters.h"

namespace Kavrel::ConverterImpl {

template <class Writer, class Reader, class Kernel>
void ConvertLinesInto(const SConversionPlan& plan, Reader& reader, const Kernel& kernel, SLineJob job) {
    Writer writer(plan);
    for (std::uint32_t y = 0; y < plan.linesToProduce; ++y) {
        reader.ReadLine(y, job.in);
        writer.SetLines(job);
        kernel(job);
        writer.WriteLine();
    }
    writer.FinishPlanes();
}

/// Converts the whole image. `job` holds what is the same for every line; `readerArguments` follow the plan.
template <class Reader, class Kernel, class... ReaderArguments>
void ConvertLines(const SConversionPlan& plan, const Kernel& kernel, const SLineJob& job,
                  const ReaderArguments&... readerArguments) {
    // An image without bytes can claim any width or height, and must cost neither memory nor time.
    if (plan.destination.geometry.size == 0) {
        return;
    }
    Reader reader(plan, readerArguments...);
    switch (plan.destination.info.type) {
    case YCbCr420_8_Planar:
        return ConvertLinesInto<CYCbCr420PlanarWriter>(plan, reader, kernel, job);
    case YCbCr422_8_Planar:
        return ConvertLinesInto<CYCbCr422PlanarWriter>(plan, reader, kernel, job);
    case YCbCr444_8_Planar:
        return ConvertLinesInto<CYCbCr444PlanarWriter>(plan, reader, kernel, job);
    case RGB8_Planar:
    case RGB16_Planar:
        return ConvertLinesInto<CRgbPlanarWriter>(plan, reader, kernel, job);
    default:
        return ConvertLinesInto<CSinglePlaneWriter>(plan, reader, kernel, job);
    }
}

}  // namespace Kavrel::ConverterImpl
