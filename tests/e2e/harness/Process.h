#pragma once
// Programs the drivers start, and processes found by their executable's name.
#include <windows.h>

#include <string>
#include <vector>

#include "base/win32/Handles.h"

namespace e2e {

// A started program; ended (killed if still running) with the object.
class Process {
public:
    Process() = default;
    ~Process() { Kill(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process(Process&& other) noexcept = default;
    Process& operator=(Process&& other) noexcept
    {
        if (this != &other) {
            Kill();
            m_process = std::move(other.m_process);
            m_heldThread = std::move(other.m_heldThread);
            m_id = other.m_id;
        }
        return *this;
    }

    // Starts "exe" args in the exe's folder (or cwd); false when it cannot start.
    bool Start(const std::wstring& exe, const std::wstring& args = L"", const std::wstring& cwd = L"");
    // As Start, with the first thread held until Resume: copies let go one
    // after another start at the same moment.
    bool StartHeld(const std::wstring& exe, const std::wstring& args = L"");
    bool Resume();
    bool Running() const;
    // True when it ended within the time; the exit code goes to *code.
    bool WaitExit(DWORD timeoutMs, DWORD* code = nullptr) const;
    // Waits until the process is idle for input (its windows exist).
    bool WaitIdle(DWORD timeoutMs = 5000) const;
    void Kill();
    DWORD Id() const { return m_id; }
    HANDLE Handle() const { return m_process; }

private:
    bool Create(const std::wstring& exe, const std::wstring& args, const std::wstring& cwd, DWORD flags);

    KernelHandle m_process;
    KernelHandle m_heldThread;
    DWORD m_id = 0;
};

// The ids of the processes whose executable has this name (e.g. L"Flipdeck.exe").
std::vector<DWORD> ProcessesNamed(const std::wstring& exeName);
// Ends every process whose executable has this name.
void KillProcessesNamed(const std::wstring& exeName);
int CountProcessesNamed(const std::wstring& exeName);

}  // namespace e2e
