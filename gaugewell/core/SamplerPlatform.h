#pragma once
// The operating-system operations the process sampler needs, and nothing
// more: tool-help style snapshots, process or thread times, a tick counter, a
// sleep and an address-space query. The Win32 build serves each process pass
// from one system query, with every process's own times; tests replay
// recorded passes.
#include <cstddef>
#include <cstdint>
#include <string>

using SnapshotHandle = std::uintptr_t;
constexpr SnapshotHandle INVALID_SNAPSHOT = ~SnapshotHandle(0);

constexpr std::uint32_t TH32CS_SNAPPROCESS = 0x00000002;
constexpr std::uint32_t TH32CS_SNAPTHREAD = 0x00000004;
constexpr std::uint32_t TH32CS_SNAPNOHEAPS = 0x40000000;

constexpr std::uint32_t MEM_COMMIT_STATE = 0x1000;
constexpr std::uint32_t MEM_RESERVE_STATE = 0x2000;
constexpr std::uint32_t MEM_FREE_STATE = 0x10000;
constexpr std::uint32_t MEM_PRIVATE_TYPE = 0x20000;
constexpr std::uint32_t MEM_MAPPED_TYPE = 0x40000;
constexpr std::uint32_t MEM_IMAGE_TYPE = 0x1000000;

// A query succeeds only when it reports the full size of its information block.
constexpr std::size_t MEMORY_INFO_SIZE = 28;

struct ThreadEntry {
    std::uint32_t threadId = 0;
    std::uint32_t ownerProcessId = 0;
};

struct ProcessEntry {
    std::uint32_t processId = 0;
    std::wstring exeFile;
    std::uint64_t memoryBase = 0; // base of the process's 32 MiB slot
    // Where the system itself keeps the committed private bytes of a process
    // (desktop Windows), the slot walk is not needed.
    bool hasPrivateCommit = false;
    std::uint64_t privateCommit = 0;
    // 100 ns units. With the id, the creation time tells a reused process id apart.
    std::uint64_t creationTime = 0;
    // Where the system keeps each process's own times (ended threads included),
    // they replace the thread walk; 0 where it does not.
    std::uint64_t kernelTime = 0;
    std::uint64_t userTime = 0;
};

struct MemoryInfo {
    std::uint64_t baseAddress = 0;
    std::uint64_t allocationBase = 0;
    std::uint32_t allocationProtect = 0;
    std::uint64_t regionSize = 0;
    std::uint32_t state = 0;
    std::uint32_t protect = 0;
    std::uint32_t type = 0;
};

class ISamplerPlatform {
public:
    virtual ~ISamplerPlatform() = default;

    virtual void SetKMode(bool kernelMode) = 0;
    virtual void SetProcPermissions(std::uint32_t permissions) = 0;

    virtual SnapshotHandle CreateToolhelp32Snapshot(std::uint32_t flags, std::uint32_t processId) = 0;
    virtual bool Thread32First(SnapshotHandle snapshot, ThreadEntry& entry) = 0;
    virtual bool Thread32Next(SnapshotHandle snapshot, ThreadEntry& entry) = 0;
    virtual bool Process32First(SnapshotHandle snapshot, ProcessEntry& entry) = 0;
    virtual bool Process32Next(SnapshotHandle snapshot, ProcessEntry& entry) = 0;
    virtual void CloseToolhelp32Snapshot(SnapshotHandle snapshot) = 0;

    // The thread id serves as the handle, as on the handheld. Times in 100 ns units.
    virtual bool GetThreadTimes(std::uint32_t threadId, std::uint64_t& creationTime, std::uint64_t& kernelTime,
                                std::uint64_t& userTime) = 0;

    // True when every process entry carries the process's own times: the
    // sampler then measures processes, not threads.
    virtual bool ReportsProcessTimes() { return false; }

    // Thread times add up across processors: shares are divided by this count so
    // that every row is a share of the whole machine (1 on the handheld).
    virtual std::uint32_t ProcessorCount() { return 1; }

    virtual std::uint32_t GetTickCount() = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
    // Ends a Sleep in progress early, so that a stopping sampler does not wait out its interval.
    virtual void CancelSleep() {}

    // Returns MEMORY_INFO_SIZE on success.
    virtual std::size_t VirtualQuery(std::uint64_t address, MemoryInfo& info) = 0;
};
