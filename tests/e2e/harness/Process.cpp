/*
 * Launches a program with CreateProcessW and keeps its process handle, so that later calls can
 * poll it, wait for it or end it. Start and StartHeld both go through Create, which first kills
 * whatever the object already holds; a held program runs only after Resume. The free functions
 * need no Process object: they look up executable names in a system snapshot, so they also reach
 * processes started elsewhere.
 */
#include "Process.h"

#include <tlhelp32.h>

#include "Files.h"

namespace e2e {

bool Process::Start(const std::wstring& exe, const std::wstring& args, const std::wstring& cwd)
{
    return Create(exe, args, cwd, 0);
}

bool Process::StartHeld(const std::wstring& exe, const std::wstring& args)
{
    return Create(exe, args, L"", CREATE_SUSPENDED);
}

bool Process::Resume()
{
    // ResumeThread returns the earlier suspend count, or -1 as a DWORD on failure. The handle is
    // dropped either way, so a second Resume, or one after a plain Start, returns false.
    const bool resumed = m_heldThread && ::ResumeThread(m_heldThread) != static_cast<DWORD>(-1);
    m_heldThread.Reset();
    return resumed;
}

bool Process::Create(const std::wstring& exe, const std::wstring& args, const std::wstring& cwd, DWORD flags)
{
    Kill();
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!args.empty())
        commandLine += L" " + args;
    const std::wstring folder = cwd.empty() ? FolderOf(exe) : cwd;
    STARTUPINFOW si{sizeof(si)};
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer, not a
    // constant.
    if (!::CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, flags, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &si, &pi))
        return false;
    KernelHandle thread(pi.hThread);
    if (flags & CREATE_SUSPENDED)
        m_heldThread = std::move(thread);
    m_process.Reset(pi.hProcess);
    m_id = pi.dwProcessId;
    return true;
}

bool Process::Running() const
{
    return m_process && ::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

bool Process::WaitExit(DWORD timeoutMs, DWORD* code) const
{
    // On a timeout *code keeps its old value.
    if (!m_process || ::WaitForSingleObject(m_process, timeoutMs) != WAIT_OBJECT_0)
        return false;
    if (code)
        ::GetExitCodeProcess(m_process, code);
    return true;
}

bool Process::WaitIdle(DWORD timeoutMs) const
{
    return m_process && ::WaitForInputIdle(m_process, timeoutMs) == 0;
}

void Process::Kill()
{
    // TerminateProcess returns before the process is gone, so up to 5 seconds are allowed for it
    // to end.
    if (m_process && ::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(m_process, 1);
        ::WaitForSingleObject(m_process, 5000);
    }
    m_process.Reset();
    m_heldThread.Reset();
    m_id = 0;
}

std::vector<DWORD> ProcessesNamed(const std::wstring& exeName)
{
    std::vector<DWORD> ids;
    const KernelHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return ids;
    PROCESSENTRY32W entry{sizeof(entry)};
    for (BOOL ok = ::Process32FirstW(snapshot, &entry); ok; ok = ::Process32NextW(snapshot, &entry)) {
        if (::lstrcmpiW(entry.szExeFile, exeName.c_str()) == 0)
            ids.push_back(entry.th32ProcessID);
    }
    return ids;
}

void KillProcessesNamed(const std::wstring& exeName)
{
    for (DWORD pid : ProcessesNamed(exeName)) {
        // SYNCHRONIZE is what permits the wait below. A process that ended since the snapshot
        // fails to open and is skipped.
        const KernelHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
        if (process) {
            ::TerminateProcess(process, 1);
            ::WaitForSingleObject(process, 5000);
        }
    }
}

int CountProcessesNamed(const std::wstring& exeName)
{
    return static_cast<int>(ProcessesNamed(exeName).size());
}

}  // namespace e2e
