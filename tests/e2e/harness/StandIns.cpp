/*
 * Launches two helper programs for the drivers and reads back what they log. Each Start picks a
 * fresh log path, hands it over on the command line and returns true only once the program has
 * shown that it is ready, so the lookups and log readers are meant for after a successful Start.
 * The shell's windows are looked up by class at every call, while the test application's handles
 * are parsed once from its log and kept in m_windows.
 */
#include "StandIns.h"

#include <cstdio>

#include "Screen.h"
#include "Waits.h"
#include "WindowLookup.h"
#include "base/ShellContract.h"
#include "base/win32/Handles.h"

namespace e2e {

bool Shell::Start()
{
    m_log = ScratchPath(L"shell.log");
    // A shell left over from an earlier test would keep its own log.
    if (HWND old = ::FindWindowW(TASKBAR_CLASS, nullptr)) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(old, &pid);
        // SYNCHRONIZE is asked for because of the wait: TerminateProcess returns before the
        // process is gone, and its old taskbar could otherwise be found as the new shell's.
        const KernelHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
        if (process) {
            ::TerminateProcess(process, 1);
            ::WaitForSingleObject(process, 5000);
        }
    }
    if (!m_process.Start(ProgramPath(L"PocketShell.exe"), L"--log \"" + m_log + L"\""))
        return false;
    if (!WaitForWindow(TASKBAR_CLASS, nullptr) || !WaitForWindow(TODAY_CLASS, TODAY_TITLE))
        return false;
    // Ready once both windows are laid out over the screen and the process waits for input.
    return WaitUntil([this] {
        SIZE screen = ScreenSize();
        return WindowRect(Taskbar()).right == screen.cx && WindowRect(Today()).bottom == screen.cy &&
               ::IsWindowVisible(Taskbar());
    }) && m_process.WaitIdle();
}

HWND Shell::Taskbar() const
{
    return ::FindWindowW(TASKBAR_CLASS, nullptr);
}

HWND Shell::Today() const
{
    return ::FindWindowW(TODAY_CLASS, nullptr);
}

// Cuts the log to zero length in place: a newly opened handle points at offset 0, and SetEndOfFile
// ends the file there. The sharing flags let it open beside another handle that writes to the log.
void Shell::ClearLog() const
{
    const KernelHandle file(::CreateFileW(m_log.c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file)
        ::SetEndOfFile(file);
}

bool TestApp::Start(const std::vector<TestWindow>& windows, bool keepOpen)
{
    m_log = ScratchPath(L"testapp.log");
    std::wstring args = L"--log \"" + m_log + L"\"";
    if (keepOpen)
        args += L" --keep-open";
    // A window titled A of class B with exStyle 8 and owner 0 adds: --window "A" "B" 0x8
    // --owned-by 0.
    for (const TestWindow& w : windows) {
        wchar_t style[32];
        std::swprintf(style, 32, L"0x%lx", static_cast<unsigned long>(w.exStyle));
        args += L" --window \"" + w.title + L"\" \"" + w.cls + L"\" " + style;
        if (w.owner >= 0)
            args += L" --owned-by " + std::to_wstring(w.owner);
    }
    if (!m_process.Start(DriverDir() + L"TestApp.exe", args))
        return false;
    if (!WaitForLine(m_log, "READY", 10000))
        return false;
    // Reading the handles once after READY relies on the HWND lines coming before it. A window
    // without such a line stays null.
    m_windows.assign(windows.size(), nullptr);
    for (const std::string& line : Lines()) {
        unsigned index = 0;
        unsigned long long handle = 0;
        if (std::sscanf(line.c_str(), "%u HWND %llx", &index, &handle) == 2 && index < m_windows.size())
            m_windows[index] = reinterpret_cast<HWND>(static_cast<UINT_PTR>(handle));
    }
    return true;
}

std::vector<std::string> TestApp::LinesOf(int index) const
{
    std::vector<std::string> out;
    // The trailing space keeps index 1 from matching the lines of window 12.
    std::string prefix = std::to_string(index) + " ";
    for (const std::string& line : Lines()) {
        if (line.compare(0, prefix.size(), prefix) == 0 && line.find(" HWND ") == std::string::npos)
            out.push_back(line.substr(prefix.size()));
    }
    return out;
}

HWND TestApp::Window(int index) const
{
    return index >= 0 && index < static_cast<int>(m_windows.size()) ? m_windows[index] : nullptr;
}

}  // namespace e2e
