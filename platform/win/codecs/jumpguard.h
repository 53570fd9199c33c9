#pragma once

#include <csetjmp>

namespace Kavrel::Win {

/// Where the error callback of a C library jumps to, since no exception may pass through the library.
class CJumpGuard {
public:
    /// False if the step was left by Fail. That runs no destructors, so the step must own nothing.
    template <class Step>
    bool Run(const Step& step) {
        if (setjmp(m_target) != 0) {
            return false;
        }
        step();
        return true;
    }

    [[noreturn]] void Fail() { std::longjmp(m_target, 1); }

private:
    std::jmp_buf m_target{};
};

}  // namespace Kavrel::Win
