// Time per sampler cycle on a synthetic platform with n and 10 n threads:
// the cycle must stay close to linear in the thread count.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "gaugewell/core/ProcessListModel.h"
#include "gaugewell/core/ProcessSampler.h"

namespace {

// Stays the same for both thread counts, so the ratio reflects threads alone.
constexpr std::uint32_t PROCESSES = 32;

// Threads spread over the processes; every pass adds some time to each thread.
class SyntheticPlatform : public ISamplerPlatform {
public:
    explicit SyntheticPlatform(std::uint32_t threads) : m_threads(threads) {}

    void SetKMode(bool) override {}
    void SetProcPermissions(std::uint32_t) override {}
    SnapshotHandle CreateToolhelp32Snapshot(std::uint32_t flags, std::uint32_t) override
    {
        // Thread snapshots alone advance the pass, and with it the thread times; a snapshot of
        // processes only leaves them as they were.
        if (flags & TH32CS_SNAPTHREAD)
            ++m_pass;
        return 1;
    }
    bool Thread32First(SnapshotHandle, ThreadEntry& e) override
    {
        // Thread and process walks share this cursor, so one walk must end before another begins.
        m_cursor = 0;
        return Thread32Next(1, e);
    }
    bool Thread32Next(SnapshotHandle, ThreadEntry& e) override
    {
        if (m_cursor >= m_threads)
            return false;
        e.threadId = 1000 + m_cursor;
        // Deals the threads out in turn over the ids 4, 8 up to 128 that Process32Next reports.
        // Cursor 33 gives 4 * (1 + 1) = 8.
        e.ownerProcessId = 4 * (1 + m_cursor % PROCESSES);
        ++m_cursor;
        return true;
    }
    bool Process32First(SnapshotHandle, ProcessEntry& e) override
    {
        m_cursor = 0;
        return Process32Next(1, e);
    }
    bool Process32Next(SnapshotHandle, ProcessEntry& e) override
    {
        if (m_cursor >= PROCESSES)
            return false;
        e.processId = 4 * (1 + m_cursor);
        e.exeFile = L"process" + std::to_wstring(m_cursor) + L".exe";
        e.hasPrivateCommit = true;
        e.privateCommit = 4096u * m_cursor;
        ++m_cursor;
        return true;
    }
    void CloseToolhelp32Snapshot(SnapshotHandle) override {}
    bool GetThreadTimes(std::uint32_t threadId, std::uint64_t& creation, std::uint64_t& kernel,
                        std::uint64_t& user) override
    {
        creation = threadId;
        // Times grow in step with the pass. Thread 1000 gains 6000 kernel and 0 user units a pass,
        // as 1000 % 7 is 6 and 1000 % 5 is 0; an id divisible by both, such as 1015, stays at
        // zero.
        kernel = static_cast<std::uint64_t>(m_pass) * (threadId % 7) * 1000;
        user = static_cast<std::uint64_t>(m_pass) * (threadId % 5) * 1000;
        return true;
    }
    std::uint32_t GetTickCount() override { return m_tick; }
    // Moves the tick count without waiting, so the sampling intervals cost no real time and the
    // measurement covers the work alone.
    void Sleep(std::uint32_t ms) override { m_tick += ms; }
    std::size_t VirtualQuery(std::uint64_t, MemoryInfo&) override { return 0; }

private:
    std::uint32_t m_threads;
    std::uint32_t m_cursor = 0;
    std::uint32_t m_pass = 0;
    std::uint32_t m_tick = 0;
};

// Each call builds a new platform, list and sampler, so no state carries over between rounds. The
// cycle count must be above zero, as it divides the elapsed time.
double NanosecondsPerCycle(std::uint32_t threads, int cycles)
{
    SyntheticPlatform platform(threads);
    CProcessListModel list;
    list.Layout(200);
    CProcessSampler sampler(platform, list);
    sampler.RunCycle(FIRST_SAMPLE_INTERVAL); // warm the tables
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < cycles; ++i)
        sampler.RunCycle(SAMPLE_INTERVAL);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::nano>(elapsed).count() / cycles;
}

} // namespace

int main()
{
    const std::uint32_t base = 400;
    double best[2] = {1e300, 1e300};
    // The best of a few rounds, so that a busy machine does not decide the ratio.
    for (int round = 0; round < 5; ++round) {
        best[0] = std::min(best[0], NanosecondsPerCycle(base, 400));
        // Ten times the threads run for a tenth of the cycles: 400 * 400 and 4000 * 40 both make
        // 160000, which keeps the two measurements similar in length if cost is linear.
        best[1] = std::min(best[1], NanosecondsPerCycle(base * 10, 40));
    }
    const double ratio = best[1] / best[0];
    std::printf("fake platform: %u threads %.1f us/cycle, %u threads %.1f us/cycle, ratio %.2f (limit 12): %s\n",
                base, best[0] / 1000, base * 10, best[1] / 1000, ratio, ratio <= 12.0 ? "PASS" : "FAIL");
    // Exactly linear cost would give a ratio of 10, so the limit of 12 leaves a fifth on top. The
    // exit code lets a script see the result.
    return ratio <= 12.0 ? 0 : 1;
}
