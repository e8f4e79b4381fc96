#pragma once
// The sampler's records: one per thread of a measuring pass, one per process
// of a snapshot (the unit copied into the list's rows).
#include <cstdint>
#include <string>

struct ThreadTimeRecord {
    std::uint32_t threadId = 0;
    std::uint32_t ownerProcessId = 0;
    std::uint64_t userTime = 0;   // 100 ns units, first pass
    std::uint64_t kernelTime = 0; // 100 ns units, first pass
    float cpuShare = 0.0f;        // percent of the machine; set by the second pass
};

// Executable names are kept as the process entry reports them, at most 259 characters.
constexpr std::size_t MAX_EXE_NAME = 259;

struct ProcessRecord {
    std::uint32_t processId = 0;
    std::wstring exeFile;
    float cpuShare = 0.0f; // percent
    float memory = 0.0f;   // committed private bytes
};

extern const wchar_t IDLE_PROCESS_NAME[]; // "System Idle Process"
constexpr float IDLE_PROCESS_MEMORY = 16.0f;
