#pragma once

#include <kavrel/gcbase/api.h>

#include <mutex>

namespace GenICam {

/// A recursive lock: the thread that holds it may take it again.
class KAVREL_API CLock {
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

/// Holds a CLock for a scope.
class AutoLock {
public:
    explicit AutoLock(CLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~AutoLock() { m_lock.Unlock(); }
    AutoLock(const AutoLock&) = delete;
    AutoLock& operator=(const AutoLock&) = delete;

private:
    CLock& m_lock;
};

}  // namespace GenICam
