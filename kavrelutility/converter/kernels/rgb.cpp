// RGB lines, interleaved or in planes: the table of their kernels.

#include "converter/kernels/linekernel.h"

#include "converter/kernels/targets.h"
#undef HWY_TARGET_INCLUDE
// Highway includes the file named here again for each instruction set, so it has to name this very
// file.
#define HWY_TARGET_INCLUDE "converter/kernels/rgb.cpp"
#include <hwy/foreach_target.h>

#include "converter/kernels/rgb-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {

// One copy exists per instruction set, each in its own namespace. The template arguments fix
// sample type, channel count and order, which leaves SelectSink only the sink to choose.
LineKernel* SelectRgbKernel(ERgbSource source, ESink sink) {
    using std::uint16_t, std::uint8_t;
    switch (source) {
    // clang-format off
    case ERgbSource::Rgb8:     return SelectSink<SInterleavedSource<uint8_t, 3, EOrder::Rgb>>(sink);
    case ERgbSource::Bgr8:     return SelectSink<SInterleavedSource<uint8_t, 3, EOrder::Bgr>>(sink);
    case ERgbSource::Rgba8:    return SelectSink<SInterleavedSource<uint8_t, 4, EOrder::Rgb>>(sink);
    case ERgbSource::Bgra8:    return SelectSink<SInterleavedSource<uint8_t, 4, EOrder::Bgr>>(sink);
    case ERgbSource::Rgb16:    return SelectSink<SInterleavedSource<uint16_t, 3, EOrder::Rgb>>(sink);
    case ERgbSource::Bgr16:    return SelectSink<SInterleavedSource<uint16_t, 3, EOrder::Bgr>>(sink);
    case ERgbSource::Planes8:  return SelectSink<SPlanesSource<uint8_t>>(sink);
    case ERgbSource::Planes16: return SelectSink<SPlanesSource<uint16_t>>(sink);
        // clang-format on
    }
    // Reached only by a value that is no enumerator. Without a default case, compilers can warn
    // when a new source is not handled.
    return nullptr;
}

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Kavrel::ConverterImpl {

// Lists the copies for all instruction sets, so it is compiled once, after them, under HWY_ONCE.
HWY_EXPORT(SelectRgbKernel);

LineKernel* SelectRgbKernel(ERgbSource source, ESink sink) {
    return HWY_DYNAMIC_DISPATCH(SelectRgbKernel)(source, sink);
}

}  // namespace Kavrel::ConverterImpl
#endif
