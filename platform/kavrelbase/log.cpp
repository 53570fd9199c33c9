#include <kavrel/base/log.h>

#include <kavrel/base/entrypoints.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

namespace Kavrel::kvlog {
namespace {

struct SLog {
    std::mutex mutex;
    /// A deque, so that names stay where they are. The first one stands in for a category that could not be made.
    std::deque<std::string> categories{"kavrel"};
    LogSink sink;
};

SLog& GetLog() {
    // Never destroyed: destructors of the application's statics may still log.
    static SLog& log = *new SLog;
    return log;
}

bool Deliver(std::uint32_t category, ELogLevel level, const char* text) {
    SLog& log = GetLog();
    std::unique_lock lock(log.mutex);
    const char* name = log.categories.at(category).c_str();
    const LogSink sink = log.sink;
    lock.unlock();

    if (sink) {
        sink(name, level, text);
        return true;
    }
    return level >= LogLevel_Warning &&
           std::fprintf(stderr, "%s: %s: %s\n", name, level >= LogLevel_Error ? "error" : "warning", text) >= 0;
}

}  // namespace

LogSink SetLogSink(LogSink sink) {
    SLog& log = GetLog();
    const std::lock_guard lock(log.mutex);
    return std::exchange(log.sink, std::move(sink));
}

std::uint32_t LogGetCatID(const char* name) noexcept {
    try {
        SLog& log = GetLog();
        const std::lock_guard lock(log.mutex);
        auto category = std::find(log.categories.begin(), log.categories.end(), name);
        if (category == log.categories.end()) {
            category = log.categories.emplace(category, name);
        }
        return static_cast<std::uint32_t>(category - log.categories.begin());
    } catch (const std::exception&) {
        return 0;
    }
}

bool LogTraceV(std::uint32_t category, ELogLevel level, const char* format, std::va_list arguments) noexcept {
    char text[1024];
    try {
        return std::vsnprintf(text, sizeof text, format, arguments) >= 0 && Deliver(category, level, text);
    } catch (...) {
        return false;
    }
}

bool LogTrace(std::uint32_t category, ELogLevel level, const char* format, ...) noexcept {
    std::va_list arguments;
    va_start(arguments, format);
    const bool delivered = LogTraceV(category, level, format, arguments);
    va_end(arguments);
    return delivered;
}

}  // namespace Kavrel::kvlog
