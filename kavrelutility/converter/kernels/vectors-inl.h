// The vector types of the kernels, and loads and stores at any address.

#if defined(KAVREL_KERNELS_VECTORS_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef KAVREL_KERNELS_VECTORS_INL_H
#undef KAVREL_KERNELS_VECTORS_INL_H
#else
#define KAVREL_KERNELS_VECTORS_INL_H
#endif

#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

template <class Lane>
using Tag = hn::ScalableTag<Lane>;
template <class Lane>
using Vector = hn::Vec<Tag<Lane>>;

constexpr Tag<std::uint8_t> kBytes;
constexpr Tag<std::uint16_t> kWords;
constexpr Tag<std::int16_t> kSignedWords;
using Bytes = Vector<std::uint8_t>;
using Words = Vector<std::uint16_t>;
using SignedWords = Vector<std::int16_t>;

constexpr std::size_t kVectorBytes = hn::MaxLanes(kBytes);
constexpr std::size_t kVectorWords = hn::MaxLanes(kWords);

template <class Lane>
HWY_INLINE Vector<Lane> LoadSamples(const std::uint8_t* from) {
    return hn::BitCast(Tag<Lane>(), hn::LoadU(kBytes, from));
}

template <class V>
HWY_INLINE void StoreSamples(V samples, std::uint8_t* to) {
    hn::StoreU(hn::BitCast(kBytes, samples), kBytes, to);
}

HWY_INLINE Words Splat(unsigned value) {
    return hn::Set(kWords, static_cast<std::uint16_t>(value));
}

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
