// The SDK's log. All of it may be used from any thread.
#pragma once

#include <kavrel/base/api.h>

#include <cstdint>
#include <functional>

namespace Kavrel::kvlog {

enum ELogLevel : std::uint32_t {
    LogLevel_Info = 0x20,
    LogLevel_Warning = 0x80,
    LogLevel_Error = 0x100,
};

/// Gets each line, of every level, on the thread that logs it. Calls may overlap. What a sink throws is dropped.
using LogSink = std::function<void(const char* category, ELogLevel level, const char* text)>;

/// Replaces the sink and returns the former one. Without a sink, warnings and errors go to standard error.
KAVREL_BASE_API LogSink SetLogSink(LogSink sink);

/// The identifier of a category; the same for the same name.
KAVREL_BASE_API std::uint32_t LogGetCatID(const char* name) noexcept;

/// Logs one printf-style line, cut to 1023 characters. Returns whether it was delivered.
[[gnu::format(printf, 3, 4)]] KAVREL_BASE_API bool LogTrace(std::uint32_t category, ELogLevel level, const char* format,
                                                            ...) noexcept;

}  // namespace Kavrel::kvlog
