// The kernels of RGB16 and BGR16.

#include "converter/kernels/linekernel.h"

#include "converter/kernels/targets.h"
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "converter/kernels/rgb16.cpp"
#include <hwy/foreach_target.h>

#include "converter/kernels/rgb-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {

// These definitions match the extern declarations in rgb-inl.h, once per instruction set. Without
// them, the calls in SelectRgbKernel would not link. A new sample type or order needs both.
template LineKernel* SelectSink<SInterleavedSource<std::uint16_t, 3, EOrder::Rgb>>(ESink sink);
template LineKernel* SelectSink<SInterleavedSource<std::uint16_t, 3, EOrder::Bgr>>(ESink sink);

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
