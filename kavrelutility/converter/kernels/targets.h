// The instruction sets that the kernels are compiled for. It comes before any Highway header.
//
// Highway compiles a source file once for each of them by including it again, so the "-inl.h" headers here are guarded
// per target. The best one that the processor has is chosen at the first call.
#pragma once

// The portable target is plain C++ on 128-bit vectors. Highway would fall back on a single lane for GCC 12, because of
// a fault in that compiler's vectoriser, which the build switches off for these files.
#define HWY_BROKEN_EMU128 0
// SSSE3 would cost build time for processors that no camera runs on, and vectors of unknown size cannot be members.
#define HWY_DISABLED_TARGETS (HWY_SSSE3 | HWY_SVE | HWY_SVE2 | HWY_SVE_256 | HWY_SVE2_128 | HWY_RVV)
