#include "converter/kernels/lookup.h"

#include <algorithm>

#include "converter/kernels/targets.h"
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "converter/kernels/lookup.cpp"
#include <hwy/foreach_target.h>

#include "converter/kernels/vectors-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {
namespace {

/// A byte shuffle looks up 16 entries at once. The low four bits of a sample choose among those of each sixteenth of
/// the table, and its high four bits choose the sixteenth, one bit at a time.
HWY_INLINE Bytes Map(const std::uint8_t* table, Bytes samples) {
    const Bytes low = samples & hn::Set(kBytes, 0x0F);
    Bytes entries[16];
    for (std::size_t i = 0; i < 16; ++i) {
        entries[i] = hn::TableLookupBytes(hn::LoadDup128(kBytes, table + 16 * i), low);
    }
    for (std::size_t half = 8; half != 0; half /= 2) {
        const auto upper = hn::TestBit(samples, hn::Set(kBytes, static_cast<std::uint8_t>(128 / half)));
        for (std::size_t i = 0; i < half; ++i) {
            entries[i] = hn::IfThenElse(upper, entries[2 * i + 1], entries[2 * i]);
        }
    }
    return entries[0];
}

}  // namespace

void MapBytes(const std::uint8_t* table, const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    if (count < kVectorBytes) {
        std::uint8_t line[kVectorBytes] = {};
        std::copy_n(in, count, line);
        StoreSamples(Map(table, LoadSamples<std::uint8_t>(line)), line);
        std::copy_n(line, count, out);
        return;
    }
    // The last step overlaps the one before it.
    for (std::size_t x = 0; x < count; x += kVectorBytes) {
        const std::size_t at = HWY_MIN(x, count - kVectorBytes);
        StoreSamples(Map(table, LoadSamples<std::uint8_t>(in + at)), out + at);
    }
}

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Kavrel::ConverterImpl {

HWY_EXPORT(MapBytes);

void MapBytes(const std::uint8_t* table, const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(MapBytes)(table, in, out, count);
}

}  // namespace Kavrel::ConverterImpl
#endif
