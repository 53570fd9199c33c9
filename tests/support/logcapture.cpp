/*
 * Puts a sink of its own in place of the current one, gathers each message as a line, and gives
 * the former sink back at the end. The mutex lets threads log while another takes the lines.
 */
#include "support/logcapture.h"

#include <utility>

namespace Kavrel::Test {

// The sink is set while the last member is initialized, so the mutex and the list that it uses
// already exist.
CLogCapture::CLogCapture()
    : m_formerSink(kvlog::SetLogSink([this](const char* category, kvlog::ELogLevel level, const char* text) {
          const char* name = level == kvlog::LogLevel_Info      ? "info"
                             : level == kvlog::LogLevel_Warning ? "warning"
                                                                : "error";
          const std::lock_guard lock(m_mutex);
          m_lines.push_back(std::string(category) + ' ' + name + ": " + text);
      })) {}

CLogCapture::~CLogCapture() {
    kvlog::SetLogSink(std::move(m_formerSink));
}

std::vector<std::string> CLogCapture::Take() {
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_lines, {});
}

}  // namespace Kavrel::Test
