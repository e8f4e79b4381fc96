#pragma once
// A sleep that another thread can cut short: the sampler's interval, so that
// closing the monitor never waits out a two-second measurement.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class CancellableSleep {
public:
    // False when cancelled before the time was up; a cancelled sleeper stays awake.
    bool Sleep(std::uint32_t milliseconds)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return !m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_cancelled; });
    }
    void Cancel()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_cancelled = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_cancelled = false;
};
