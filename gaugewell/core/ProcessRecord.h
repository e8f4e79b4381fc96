#pragma once
// The sampler's records: one per thread of a measuring pass, one per process
// of a snapshot (the unit copied into the list's rows).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct ThreadTimeRecord {
    std::uint32_t threadId = 0;
    std::uint32_t ownerProcessId = 0;
    std::uint64_t userTime = 0;     // 100 ns units, first pass
    std::uint64_t kernelTime = 0;   // 100 ns units, first pass
    float cpuShare = 0.0f;          // percent of the machine; set by the second pass
    std::uint64_t creationTime = 0; // with the id and owner, tells a reused thread id apart
};

// Executable names are kept as the process entry reports them, at most 259 characters.
constexpr std::size_t MAX_EXE_NAME = 259;

struct ProcessRecord {
    std::uint32_t processId = 0;
    std::wstring exeFile;
    float cpuShare = 0.0f; // percent
    float memory = 0.0f;   // committed private bytes
    // The system hands process ids out again: a process is its id and its creation time.
    std::uint64_t creationTime = 0;
};

// Which process a row shows, wherever a row is looked up again: selection, icon, Terminate.
struct ProcessKey {
    std::uint32_t processId = 0;
    std::uint64_t creationTime = 0;
    bool operator==(const ProcessKey& other) const
    {
        return processId == other.processId && creationTime == other.creationTime;
    }
    bool operator!=(const ProcessKey& other) const { return !(*this == other); }
};

inline ProcessKey KeyOf(const ProcessRecord& record)
{
    return ProcessKey{record.processId, record.creationTime};
}

struct ProcessKeyHash {
    std::size_t operator()(const ProcessKey& key) const
    {
        return std::hash<std::uint64_t>()(key.creationTime * 0x9E3779B97F4A7C15ull ^ key.processId);
    }
};

extern const wchar_t IDLE_PROCESS_NAME[]; // "System Idle Process"
constexpr float IDLE_PROCESS_MEMORY = 16.0f;
