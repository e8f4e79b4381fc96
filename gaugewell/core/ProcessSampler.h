#pragma once
// The process sampler: measures every process's CPU share over an interval,
// from the process's own times where the platform keeps them and else from its
// threads' times, and its committed private memory, and hands each snapshot to
// a sink (the process list) on the sampler's own thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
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

// Own-process scaling and the idle entry; raises count by one. Every share,
// the idle one included, ends within [0, 100].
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

    // Where the platform keeps process times: fills the process table with each
    // process's share since the previous pass, which ends the interval.
    void SampleProcessTimes(std::uint32_t interval);
    // Elsewhere: the thread walk over the interval, then the process pass.
    void SampleThreadTimes(std::uint32_t interval);
    void CollectProcesses();
    std::uint32_t QueryPrivateMemory(std::uint64_t slotBase);
    bool QueryAllocation(std::uint64_t address, AllocationInfo& info);

    // Called from other threads. A pause holds the next hand-over, never a
    // measurement in progress, and returns once a hand-over under way is done;
    // a stop ends the thread at its next check.
    void RequestStop();
    void Pause();
    void Resume();
    bool Paused() const;
    bool IsStopRequested() const { return m_stop.load(); }

    const std::vector<ThreadTimeRecord>& ThreadTable() const { return m_threads; }
    const std::vector<ProcessRecord>& ProcessTable() const { return m_processes; }

private:
    // Hands the snapshot over unless stopped; blocks while paused.
    bool HandOver(std::vector<ProcessRecord>& snapshot, std::size_t count);
    // One process pass: records with names and memory, and each process's time.
    bool ReadProcesses(std::vector<ProcessRecord>& records, std::vector<std::uint64_t>* times, bool withMemory);

    ISamplerPlatform& m_platform;
    ISnapshotSink& m_sink;
    std::vector<ThreadTimeRecord> m_threads;
    std::vector<ProcessRecord> m_processes;

    // The process pass that began the interval now being measured.
    struct ProcessPass {
        bool valid = false;
        std::uint32_t tick = 0;
        std::unordered_map<ProcessKey, std::uint64_t, ProcessKeyHash> times;
    };
    ProcessPass m_lastPass;

    std::atomic<bool> m_stop{false};
    mutable std::mutex m_gateLock;
    std::condition_variable m_gateChanged;
    bool m_paused = false;
    bool m_handingOver = false; // a merge is under way; a pause waits for its end
};
