// The converter once more, one pixel at a time and as plainly as can be. It shares no code with the library.
#pragma once

#include <array>
#include <optional>

#include "support/buffers.h"
#include "support/pixeltypes.h"

namespace Kavrel::Test {

enum class EEdge { SetZero, Clip, Extend };

struct SModelCase {
    SNamedType input;
    SNamedType output;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t sourcePadding = 0;
    std::size_t destinationPadding = 0;
    bool msbAligned = false;
    EEdge edge = EEdge::SetZero;
    bool flip = false;
    /// For monochrome inputs, at most one of these.
    std::optional<double> gamma{};
    int additionalShift = 0;
};

struct SModelOutput {
    Bytes bytes;
    /// At the end of `bytes`.
    std::size_t lastPadding;
};

std::size_t GetSourceSize(const SModelCase& c);
SModelOutput ConvertByModel(const SModelCase& c, const Bytes& source);

using Triplet = std::array<int, 3>;

Triplet ModelRgbToYCbCr(const Triplet& rgb);
/// Sixteen bits a colour.
Triplet ModelYCbCrToRgb(const Triplet& ycc);

}  // namespace Kavrel::Test
