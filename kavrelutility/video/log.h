// The log categories of this folder, and errors that are logged before they are thrown.
#pragma once

#include <kavrel/base/log.h>
#include <kavrel/gcbase/error.h>

namespace Kavrel {

std::uint32_t GetAviWriterLogCategory();
std::uint32_t GetVideoWriterLogCategory();
std::uint32_t GetLibavAdapterLogCategory();

/// Like GenICam::SError, with the category under which its text is logged.
template <class Exception, std::uint32_t (*GetCategory)()>
struct SLoggedError {
    const char* source;
    unsigned line;
    const char* text;
};

template <class Exception, auto GetCategory, class... Arguments>
[[noreturn, gnu::cold, gnu::noinline]] void LogAndThrow(const SLoggedError<Exception, GetCategory>& error,
                                                        const Arguments&... arguments) {
    const GenICam::Message message = GenICam::FormatMessage(error.text, {arguments...});
    kvlog::LogTrace(GetCategory(), kvlog::LogLevel_Error, "%s", message.data());
    throw Exception(message.data(), error.source, error.line);
}

}  // namespace Kavrel
