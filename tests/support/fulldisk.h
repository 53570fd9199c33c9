// What a test needs to fill the disk, and to see that no file stayed open.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>
#include <filesystem>

namespace Kavrel::Test {

/// While it lasts, the disk is full when a file has this size.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(std::size_t size) : m_formerHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &m_formerLimit);
        const rlimit limit{size, m_formerLimit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_formerLimit);
        std::signal(SIGXFSZ, m_formerHandler);
    }

private:
    sighandler_t m_formerHandler;
    rlimit m_formerLimit{};
};

inline std::ptrdiff_t CountOpenFiles() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

}  // namespace Kavrel::Test
