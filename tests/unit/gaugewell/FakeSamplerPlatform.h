/*
 * Lets sampler code run on scripted data, and records what that code did. A test fills the passes,
 * regions and failure switches first and reads the sleeps, permissions and counters afterwards. A
 * snapshot call selects the pass that the following First and Next calls walk; GetThreadTimes
 * reads the selected thread pass as well. Thread and process walks share one cursor, which the
 * First calls reset, so the two walks must not be interleaved. The free functions at the end build
 * process entries for such scripts.
 */
#pragma once
// A sampler platform replaying recorded passes: each thread snapshot takes
// the next recorded thread pass, each process snapshot the next recorded
// process pass when there are any (the last one repeats), thread times come
// from the thread pass last taken, time moves only when the sampler sleeps.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "gaugewell/core/SamplerPlatform.h"

struct RecordedThread {
    std::uint32_t threadId = 0;
    std::uint32_t ownerProcessId = 0;
    std::uint64_t kernelTime = 0;
    std::uint64_t userTime = 0;
    // An unreadable thread still turns up in the walk, but GetThreadTimes fails for it.
    bool readable = true;
    std::uint64_t creationTime = 0;
};

using ThreadPass = std::vector<RecordedThread>;

class FakeSamplerPlatform : public ISamplerPlatform {
public:
    std::vector<ThreadPass> threadPasses;
    // Used while processPasses is empty; every process snapshot then shows this same list.
    std::vector<ProcessEntry> processes;
    // One list per process snapshot, replacing processes; any at all make this
    // a platform that reports process times.
    std::vector<std::vector<ProcessEntry>> processPasses;
    std::vector<MemoryInfo> regions; // sorted by address
    // Queries at or above this address fail. The default is the largest 64-bit value, which leaves
    // all lower addresses to the regions.
    std::uint64_t failQueryAt = ~std::uint64_t(0);
    bool failThreadSnapshot = false;
    bool failProcessSnapshot = false;
    // Counts down with each failed process snapshot, so a test can let the first few attempts fail
    // and a later one succeed.
    int failNextProcessSnapshots = 0;
    // The snapshot itself succeeds, but its walk fails at the first step.
    bool failProcessFirst = false;

    std::uint32_t tick = 1000;
    std::uint32_t processors = 1;
    std::vector<std::uint32_t> sleeps;
    bool kernelModeSet = false;
    std::uint32_t permissions = 0;
    int virtualQueries = 0;
    int processSnapshots = 0;

    void SetKMode(bool kernelMode) override { kernelModeSet = kernelMode; }
    void SetProcPermissions(std::uint32_t value) override { permissions = value; }

    SnapshotHandle CreateToolhelp32Snapshot(std::uint32_t flags, std::uint32_t) override
    {
        if (flags & TH32CS_SNAPTHREAD) {
            // Fails before a pass is taken, so a failed thread snapshot doesn't use up a recorded
            // one.
            if (failThreadSnapshot || threadPasses.empty())
                return INVALID_SNAPSHOT;
            // With two passes, successive snapshots select 0, 1, 1 and so on: the counter keeps
            // growing and the minimum holds the index at the last pass.
            m_current = std::min(m_nextPass++, threadPasses.size() - 1);
            return THREAD_SNAPSHOT;
        }
        if (failProcessSnapshot)
            return INVALID_SNAPSHOT;
        if (failNextProcessSnapshots > 0) {
            --failNextProcessSnapshots;
            return INVALID_SNAPSHOT;
        }
        if (!processPasses.empty())
            m_currentProcesses = std::min<std::size_t>(processSnapshots, processPasses.size() - 1);
        ++processSnapshots;
        return PROCESS_SNAPSHOT;
    }
    bool Thread32First(SnapshotHandle, ThreadEntry& entry) override
    {
        m_cursor = 0;
        return NextThread(entry);
    }
    bool Thread32Next(SnapshotHandle, ThreadEntry& entry) override { return NextThread(entry); }
    bool Process32First(SnapshotHandle, ProcessEntry& entry) override
    {
        m_cursor = 0;
        return !failProcessFirst && NextProcess(entry);
    }
    bool Process32Next(SnapshotHandle, ProcessEntry& entry) override { return NextProcess(entry); }
    void CloseToolhelp32Snapshot(SnapshotHandle) override {}

    bool GetThreadTimes(std::uint32_t threadId, std::uint64_t& creation, std::uint64_t& kernel,
                        std::uint64_t& user) override
    {
        // Looks in the selected pass alone: a thread recorded only in an earlier pass is not
        // found, as if it had ended. At least one thread pass must exist.
        for (const RecordedThread& t : threadPasses[m_current]) {
            if (t.threadId == threadId && t.readable) {
                creation = t.creationTime;
                kernel = t.kernelTime;
                user = t.userTime;
                return true;
            }
        }
        return false;
    }

    bool ReportsProcessTimes() override { return !processPasses.empty(); }
    std::uint32_t ProcessorCount() override { return processors; }
    std::uint32_t GetTickCount() override { return tick; }
    void Sleep(std::uint32_t ms) override
    {
        sleeps.push_back(ms);
        // Returns at once and moves the clock instead: from 1000, two sleeps of 500 ms lead to
        // tick 2000.
        tick += ms;
    }

    std::size_t VirtualQuery(std::uint64_t address, MemoryInfo& info) override
    {
        ++virtualQueries;
        if (address >= failQueryAt)
            return 0;
        for (const MemoryInfo& r : regions) {
            // A region of size 0 is treated as one byte long, so a query at its base address still
            // returns it.
            if (address >= r.baseAddress && address < r.baseAddress + std::max<std::uint64_t>(r.regionSize, 1)) {
                info = r;
                return MEMORY_INFO_SIZE;
            }
        }
        // An address in a gap between regions gives the same 0 as a failed query.
        return 0;
    }

private:
    static constexpr SnapshotHandle THREAD_SNAPSHOT = 1;
    static constexpr SnapshotHandle PROCESS_SNAPSHOT = 2;

    bool NextThread(ThreadEntry& entry)
    {
        const ThreadPass& pass = threadPasses[m_current];
        if (m_cursor >= pass.size())
            return false;
        entry.threadId = pass[m_cursor].threadId;
        entry.ownerProcessId = pass[m_cursor].ownerProcessId;
        ++m_cursor;
        return true;
    }
    bool NextProcess(ProcessEntry& entry)
    {
        const std::vector<ProcessEntry>& pass = processPasses.empty() ? processes : processPasses[m_currentProcesses];
        if (m_cursor >= pass.size())
            return false;
        entry = pass[m_cursor++];
        return true;
    }

    std::size_t m_nextPass = 0;
    std::size_t m_current = 0;
    std::size_t m_currentProcesses = 0;
    std::size_t m_cursor = 0;
};

inline ProcessEntry MakeProcess(std::uint32_t id, const wchar_t* name, std::uint64_t base = 0)
{
    ProcessEntry e;
    e.processId = id;
    e.exeFile = name;
    e.memoryBase = base;
    return e;
}

// A process entry with its own times (100 ns units), as the desktop reports it.
inline ProcessEntry TimedProcess(std::uint32_t id, const wchar_t* name, std::uint64_t creationTime,
                                 std::uint64_t busyTime)
{
    ProcessEntry e = MakeProcess(id, name);
    e.creationTime = creationTime;
    // The whole busy time is entered as user time.
    e.userTime = busyTime;
    return e;
}
