#include <kavrel/base/entrypoints.h>

namespace Kavrel {

extern "C" KAVREL_API const SBaseEntryPoints KavrelBaseEntryPoints{
    .bitPerPixel = BitPerPixel,
    .bitDepth = BitDepth,
    .samplesPerPixel = SamplesPerPixel,
    .computeStride = ComputeStride,
    .computeBufferSize = ComputeBufferSize,
    .computePaddingX = ComputePaddingX,
    .getFolderPath = getKavrelFolderPath,
    .logGetCatID = kvlog::LogGetCatID,
    .logTraceV = kvlog::LogTraceV,
};

}  // namespace Kavrel
