#pragma once
// The process sampler: measures every process's CPU share from its threads'
// times over an interval and its committed private memory, and hands each
// snapshot to a sink (the process list) on the sampler's own thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "gaugewell/core/ProcessRecord.h"
#include "gaugewell/core/SamplerPlatform.h"

constexpr std::uint32_t FIRST_SAMPLE_INTERVAL = 100;  // ms
constexpr std::uint32_t SAMPLE_INTERVAL = 2000;       // ms
constexpr std::uint64_t PROCESS_SLOT_SIZE = 0x2000000; // 32 MiB

class ISnapshotSink {
public:
    virtual ~ISnapshotSink() = default;
    // snapshot holds count processes and one spare entry for the idle row.
    virtual void MergeSnapshot(std::vector<ProcessRecord>& snapshot, std::size_t count) = 0;
};

// One allocation (blocks sharing an allocation base) and the block at the queried address.
struct AllocationInfo {
    std::uint64_t allocationBase = 0;
    std::uint64_t allocationSize = 0;
    std::uint32_t blockCount = 0;
    std::uint64_t blockSize = 0;
    std::uint32_t blockState = 0;
    std::uint32_t blockType = 0; // MEM_PRIVATE/MAPPED/IMAGE when committed, MEM_RESERVE_STATE when reserved
};

// Own-process scaling and the idle entry; raises count by one.
void CompleteSnapshot(std::vector<ProcessRecord>& snapshot, std::size_t& count, const std::wstring& modulePath);

class CProcessSampler {
public:
    CProcessSampler(ISamplerPlatform& platform, ISnapshotSink& sink);
    CProcessSampler(const CProcessSampler&) = delete;
    CProcessSampler& operator=(const CProcessSampler&) = delete;

    // Runs cycles until RequestStop.
    void SamplerThreadProc();
    // One cycle: measure, collect, hand over. False when stopped before the hand-over.
    bool RunCycle(std::uint32_t interval);

    void SampleThreadTimes(std::uint32_t interval);
    void CollectProcesses();
    std::uint32_t QueryPrivateMemory(std::uint64_t slotBase);
    bool QueryAllocation(std::uint64_t address, AllocationInfo& info);

    // Called from other threads. A pause holds the next hand-over, never a
    // measurement in progress; a stop ends the thread at its next check.
    void RequestStop();
    void Pause();
    void Resume();
    bool IsStopRequested() const { return m_stop.load(); }

    const std::vector<ThreadTimeRecord>& ThreadTable() const { return m_threads; }
    const std::vector<ProcessRecord>& ProcessTable() const { return m_processes; }

private:
    // Blocks while paused; false once a stop was requested.
    bool WaitUntilRunnable();

    ISamplerPlatform& m_platform;
    ISnapshotSink& m_sink;
    std::vector<ThreadTimeRecord> m_threads;
    std::vector<ProcessRecord> m_processes;

    std::atomic<bool> m_stop{false};
    std::mutex m_gateLock;
    std::condition_variable m_gateChanged;
    bool m_paused = false;
};
