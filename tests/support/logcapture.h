#pragma once

#include <kavrel/base/log.h>

#include <mutex>
#include <string>
#include <vector>

namespace Kavrel::Test {

/// Collects what is logged during its life, each line as "<category> <info|warning|error>: <text>".
class CLogCapture {
public:
    CLogCapture();
    ~CLogCapture();
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    /// The lines since the last call.
    std::vector<std::string> Take();

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
    kvlog::LogSink m_formerSink;
};

}  // namespace Kavrel::Test
