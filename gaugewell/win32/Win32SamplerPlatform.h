#pragma once
// The sampler's platform on desktop Windows. Every process pass is one
// NtQuerySystemInformation(SystemProcessInformation) query, which carries each
// process's creation time, its own kernel and user times (ended threads
// included) and its private-commit counter (the system's own count of the
// bytes the slot walk would sum). No thread walk is needed here.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "gaugewell/core/CancellableSleep.h"
#include "gaugewell/core/SamplerPlatform.h"

// Grants the debug privilege where the system allows it, so that other users'
// processes can be opened; the desktop's counterpart of full process permissions.
void EnableProcessPermissions();

class Win32SamplerPlatform : public ISamplerPlatform {
public:
    Win32SamplerPlatform();
    ~Win32SamplerPlatform() override;

    void SetKMode(bool kernelMode) override {}
    void SetProcPermissions(std::uint32_t permissions) override;

    SnapshotHandle CreateToolhelp32Snapshot(std::uint32_t flags, std::uint32_t processId) override;
    bool Thread32First(SnapshotHandle snapshot, ThreadEntry& entry) override;
    bool Thread32Next(SnapshotHandle snapshot, ThreadEntry& entry) override;
    bool Process32First(SnapshotHandle snapshot, ProcessEntry& entry) override;
    bool Process32Next(SnapshotHandle snapshot, ProcessEntry& entry) override;
    void CloseToolhelp32Snapshot(SnapshotHandle snapshot) override {}

    bool GetThreadTimes(std::uint32_t, std::uint64_t&, std::uint64_t&, std::uint64_t&) override { return false; }
    bool ReportsProcessTimes() override { return m_query != nullptr; }

    std::uint32_t ProcessorCount() override { return m_processors; }
    std::uint32_t GetTickCount() override { return ::GetTickCount(); }
    void Sleep(std::uint32_t milliseconds) override { m_sleep.Sleep(milliseconds); }
    void CancelSleep() override { m_sleep.Cancel(); }

    // The desktop reports private memory per process; the slot walk never runs here.
    std::size_t VirtualQuery(std::uint64_t address, MemoryInfo& info) override { return 0; }

private:
    bool Query();
    void Parse(std::size_t length);

    using QueryFunction = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    QueryFunction m_query = nullptr;
    std::vector<std::uint8_t> m_buffer;
    std::uint32_t m_processors = 1;

    // The last query's processes, handed out by the process walk.
    std::vector<ProcessEntry> m_processes;
    std::size_t m_processCursor = 0;

    CancellableSleep m_sleep;
};
