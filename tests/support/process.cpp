/*
 * Forks a copy of the process that blocks on a pipe until Run sends it one byte, then runs its
 * body and hands the result back as an exit code. Run polls for the end, and the destructor kills
 * and reaps a copy that has not been reaped yet.
 */
#include "support/process.h"

#include <kavrel/gcbase/exception.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace Kavrel::Test {
namespace {

[[noreturn]] void RunAndExit(int start, const std::function<int()>& body) {
    char go = 0;
    int code = 255;
    // End of file instead of a byte means that the parent closed its end without a Run: the body
    // is skipped and the code stays 255.
    if (read(start, &go, 1) == 1) {
        try {
            code = body();
        } catch (...) {
            code = 255;
        }
    }
    // Without the parent's exit handlers and destructors, which belong to it.
    std::_Exit(code);
}

}  // namespace

int ExitCodeOfFailure(const std::function<void()>& call, unsigned line) {
    try {
        call();
    } catch (const GenICam::GenericException& error) {
        return error.GetSourceLine() == line ? 0 : 1;
    }
    return 2;
}

CChildProcess::CChildProcess(const std::function<int()>& body) {
    int start[2];
    if (pipe(start) != 0) {
        throw std::runtime_error("no pipe");
    }
    m_pid = fork();
    if (m_pid == 0) {
        // Left open here, the copy's own write end would keep its read from ever seeing end of
        // file.
        close(start[1]);
        RunAndExit(start[0], body);
    }
    close(start[0]);
    m_start = start[1];
    if (m_pid < 0) {
        throw std::runtime_error("no process");
    }
}

CChildProcess::~CChildProcess() {
    close(m_start);
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

int CChildProcess::Run(std::chrono::milliseconds limit) {
    constexpr char kGo = 1;
    if (m_pid <= 0 || write(m_start, &kGo, 1) != 1) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The copy is reaped and its number may be reused, so the destructor must not kill it. A
    // second Run returns -1.
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace Kavrel::Test
