#pragma once
// The stand-in programs the drivers start: the shell (taskbar and Today screen)
// and the test application, whose windows take any title, class and extended
// style and log what they receive.
#include <windows.h>

#include <string>
#include <vector>

#include "Files.h"
#include "Process.h"

namespace e2e {

// The stand-in shell (taskbar + Today screen) with its message log.
class Shell {
public:
    Shell() = default;
    ~Shell() { Stop(); }
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    bool Start();
    void Stop() { m_process.Kill(); }
    HWND Taskbar() const;
    HWND Today() const;
    std::vector<std::string> Lines() const { return ReadLines(m_log); }
    const std::wstring& LogPath() const { return m_log; }
    // Forgets what was logged so far.
    void ClearLog() const;

private:
    Process m_process;
    std::wstring m_log;
};

struct TestWindow {
    std::wstring title;
    std::wstring cls = L"TestAppWindow";
    DWORD exStyle = 0;
    int owner = -1;  // index of an earlier window that owns this one
};

// TestApp.exe: windows created in the order given, the last one in front.
class TestApp {
public:
    TestApp() = default;
    ~TestApp() { Stop(); }
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    bool Start(const std::vector<TestWindow>& windows, bool keepOpen = false);
    void Stop() { m_process.Kill(); }
    std::vector<std::string> Lines() const { return ReadLines(m_log); }
    // The log lines of one window, without the index prefix ("CLOSE", "ACTIVATE 0 self", ...).
    std::vector<std::string> LinesOf(int index) const;
    HWND Window(int index) const;
    Process& Proc() { return m_process; }

private:
    Process m_process;
    std::wstring m_log;
    std::vector<HWND> m_windows;
};

}  // namespace e2e
