// The kernels of RGBa8 and BGRa8.

#include "converter/kernels/linekernel.h"

#include "converter/kernels/targets.h"
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "converter/kernels/rgba8.cpp"
#include <hwy/foreach_target.h>

#include "converter/kernels/rgb-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {

// Both orders load alpha into channel 3; only red and blue trade places. The extern declarations
// in rgb-inl.h rely on these two definitions when the program is linked.
template LineKernel* SelectSink<SInterleavedSource<std::uint8_t, 4, EOrder::Rgb>>(ESink sink);
template LineKernel* SelectSink<SInterleavedSource<std::uint8_t, 4, EOrder::Bgr>>(ESink sink);

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
