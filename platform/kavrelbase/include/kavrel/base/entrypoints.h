// What a library that delay-loads KavrelBase binds: one table under a plain name, so that the compiler checks every
// signature and no mangled name is spelled out. New entries go at the end. Not installed.
#pragma once

#include <kavrel/base/folders.h>
#include <kavrel/base/log.h>
#include <kavrel/base/pixelarithmetic.h>

#include <cstdarg>

namespace Kavrel {
namespace kvlog {

bool LogTraceV(std::uint32_t category, ELogLevel level, const char* format, std::va_list arguments) noexcept;

}  // namespace kvlog

struct SBaseEntryPoints {
    decltype(&BitPerPixel) bitPerPixel;
    decltype(&BitDepth) bitDepth;
    decltype(&SamplesPerPixel) samplesPerPixel;
    decltype(&ComputeStride) computeStride;
    decltype(&ComputeBufferSize) computeBufferSize;
    decltype(&ComputePaddingX) computePaddingX;
    decltype(&getKavrelFolderPath) getFolderPath;
    decltype(&kvlog::LogGetCatID) logGetCatID;
    decltype(&kvlog::LogTraceV) logTraceV;
};

constexpr char kBaseEntryPointsName[] = "KavrelBaseEntryPoints";

}  // namespace Kavrel
