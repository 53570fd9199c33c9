// What the nodes of one map share: the lock, and the clocks that tell whether something remembered is still true.
#pragma once

#include <kavrel/gcbase/lock.h>

#include <cstdint>

namespace GenApi {

struct SMapState {
    GenICam::CLock lock;
    /// Ticks with each call from outside, and with each write within one. In between, the value, limits and address of
    /// a node that many others link to are worked out only once.
    std::uint64_t call = 1;
    /// Ticks when the cached registers become stale.
    std::uint64_t cacheEpoch = 1;
};

/// A result that holds until its clock ticks.
template <class Value>
class CMemo {
public:
    template <class Compute>
    Value Get(std::uint64_t now, Compute compute) const {
        if (m_time != now) {
            m_value = compute();
            m_time = now;
        }
        return m_value;
    }

private:
    mutable Value m_value{};
    mutable std::uint64_t m_time = 0;
};

/// The scope of a call from outside.
class CCall {
public:
    explicit CCall(SMapState& state, bool ignoreCache = false) : m_lock(state.lock) {
        ++state.call;
        state.cacheEpoch += ignoreCache ? 1 : 0;
    }

private:
    GenICam::AutoLock m_lock;
};

/// The scope of a call that writes. Even a write that fails may have changed any register of the device.
class CWriteCall : CCall {
public:
    explicit CWriteCall(SMapState& state) : CCall(state), m_state(state) {}
    ~CWriteCall() { ++m_state.cacheEpoch; }

private:
    SMapState& m_state;
};

}  // namespace GenApi
