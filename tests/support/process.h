// Another process, for what must hold between processes, and for a call that might never return.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>

namespace Kavrel::Test {

/// An exit code for a copy: 0 if `call` throws an error of that source line, 1 for another error, 2 if it returns.
int ExitCodeOfFailure(const std::function<void()>& call, unsigned line);

/// A copy of this process, made at construction, that runs `body` only when asked. Make it while the test has a single
/// thread, since a copy has only the thread that made it.
class CChildProcess {
public:
    /// `body` returns the copy's exit code. An exception that leaves it gives 255.
    explicit CChildProcess(const std::function<int()>& body);
    /// Kills the copy if it still runs.
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    /// Lets the copy run, and returns its exit code; -1 if it did not end within the limit, and was killed.
    int Run(std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    pid_t m_pid = -1;
    int m_start = -1;
};

}  // namespace Kavrel::Test
