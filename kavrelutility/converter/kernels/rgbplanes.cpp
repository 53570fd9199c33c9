// The kernels of RGB in three planes, of bytes or of words.

#include "converter/kernels/linekernel.h"

#include "converter/kernels/targets.h"
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "converter/kernels/rgbplanes.cpp"
#include <hwy/foreach_target.h>

#include "converter/kernels/rgb-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Kavrel::ConverterImpl::HWY_NAMESPACE {

template LineKernel* SelectSink<SPlanesSource<std::uint8_t>>(ESink sink);
template LineKernel* SelectSink<SPlanesSource<std::uint16_t>>(ESink sink);

}  // namespace Kavrel::ConverterImpl::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
