// What is settled once for an image, before its first line is converted.
#pragma once

#include <kavrel/internal/pixeltypeprivate.h>

#include <optional>

#include "converter/kernels/linekernel.h"

namespace Kavrel::ConverterImpl {

/// What becomes of the last column and line, where a family has too few samples to compute them.
enum class EEdgeHandling : std::int64_t { SetZero = 1, Clip = 2, Extend = 3 };

/// A request to a family.
struct SConversion {
    void* pDestinationBuffer;
    std::size_t destinationBufferSize;
    const void* pSourceBuffer;
    std::size_t sourceBufferSize;
    EPixelType sourcePixelType;
    std::uint32_t width;
    std::uint32_t height;
    std::size_t sourcePaddingX;
    EPixelType destinationPixelType;
    std::size_t destinationPaddingX;
    EEdgeHandling edgeHandling;
    /// The first line of the source goes to the last line of the destination.
    bool bottomUp;
};

template <class Byte>
struct SPlannedImage {
    Byte* buffer;
    SPixelTypeInfo info;
    SBufferGeometry geometry;
};

/// A request that has passed its checks.
struct SConversionPlan {
    SPlannedImage<const std::uint8_t> source;
    SPlannedImage<std::uint8_t> destination;
    /// The destination may lack the padding of its last line.
    std::uint8_t* destinationEnd;
    bool bottomUp;
    ESink sink;
    int leftShift;

    /// What the kernel computes. All else in the destination is zeroed.
    std::uint32_t pixelsPerLine;
    std::uint32_t linesToProduce;
    /// One more pixel follows on each line, like the one before it.
    bool repeatLastPixel = false;

    SLineJob MakeJob() const {
        return {.width = pixelsPerLine, .leftShift = leftShift, .repeatLastPixel = repeatLastPixel};
    }
};

/// The sink that stores an output type. None for a type that is no output.
std::optional<ESink> FindSink(EPixelType outputType);

/// The SLineJob::leftShift from one depth to another. Deeper samples keep their top bits; shallower ones move to the
/// top if `msbAligned`, and else keep their value.
int ComputeLeftShift(int inputDepth, int outputDepth, bool msbAligned);

}  // namespace Kavrel::ConverterImpl
