#pragma once
// What the end-to-end drivers share: processes, windows, the stand-in shell, the
// test application, input as a user gives it, screen pixels and the registry.
// Every wait polls a condition against a deadline; nothing sleeps blindly.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

// The program folder (SUITE_DIR), ending with a backslash.
std::wstring SuiteDir();
// The folder of the running driver, ending with a backslash.
std::wstring DriverDir();
// SuiteDir() + name.
std::wstring ProgramPath(const std::wstring& name);
// A fresh path in the driver's scratch folder (%TEMP%\suite-e2e); the file does not exist.
std::wstring ScratchPath(const std::wstring& name);

std::string Narrow(const std::wstring& text);
std::wstring Widen(const std::string& text);

// Polls every 10 ms until the condition holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000);

class Process {
public:
    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;

    // Starts "exe" args in the exe's folder (or cwd); false when it cannot start.
    bool Start(const std::wstring& exe, const std::wstring& args = L"", const std::wstring& cwd = L"");
    bool Running() const;
    // True when it ended within the time; the exit code goes to *code.
    bool WaitExit(DWORD timeoutMs, DWORD* code = nullptr) const;
    // Waits until the process is idle for input (its windows exist).
    bool WaitIdle(DWORD timeoutMs = 5000) const;
    void Kill();
    DWORD Id() const { return m_pi.dwProcessId; }
    HANDLE Handle() const { return m_pi.hProcess; }

private:
    PROCESS_INFORMATION m_pi{};
};

// Top-level window by class and/or title (either may be null); waits for it.
HWND WaitForWindow(const wchar_t* cls, const wchar_t* title, DWORD timeoutMs = 5000);
// The visible top-level windows of a process, front to back.
std::vector<HWND> WindowsOfProcess(DWORD pid);
std::wstring WindowTitle(HWND hwnd);
std::wstring WindowClass(HWND hwnd);
RECT WindowRect(HWND hwnd);

// The task switcher's panel among a process's windows: 162·S wide against the
// screen's right edge; null when none appears within the time.
HWND WaitForPanelWindow(DWORD processId, DWORD timeoutMs = 10000);
// Another top-level window of the process than except (a question it asks);
// null when none appears within the time.
HWND WaitForOtherWindow(DWORD processId, HWND except, DWORD timeoutMs = 10000);

// Text files written by the stand-ins.
std::vector<std::string> ReadLines(const std::wstring& path);
bool WaitForLine(const std::wstring& path, const std::string& line, DWORD timeoutMs = 5000);
bool HasLine(const std::vector<std::string>& lines, const std::string& line);
// The options program started: its stand-in logged to optionLog (FD_OPTION_LOG),
// or the real one runs.
bool WaitForOptionsProgram(const std::wstring& optionLog, DWORD timeoutMs = 5000);

// The stand-in shell (taskbar + Today screen) with its message log.
class Shell {
public:
    bool Start();
    void Stop();
    ~Shell() { Stop(); }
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
};

// TestApp.exe: windows created in the order given, the last one in front.
class TestApp {
public:
    bool Start(const std::vector<TestWindow>& windows, bool keepOpen = false);
    void Stop() { m_process.Kill(); }
    ~TestApp() { Stop(); }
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

// Input as the stylus gives it, in screen coordinates (SendInput).
void MoveTo(POINT pt);
void Press(POINT pt);
void Release(POINT pt);
void Tap(POINT pt);
void KeyPress(WORD vk);

// Real X input, as a person gives it: the display's input agent runs xdotool on
// the Wine virtual desktop, so capture, double-clicks and the window manager's
// activation are what a stylus gets. Points are in virtual screen coordinates.
// Each call returns when the X server has the events; false when the agent is
// missing (RealInputAvailable) or xdotool failed.
bool RealInputAvailable();
bool RealMoveTo(POINT pt);
bool RealPress(POINT pt);
bool RealRelease(POINT pt);
bool RealTap(POINT pt);
// Two taps 80 ms apart, inside the double-click time.
bool RealDoubleTap(POINT pt);
bool RealHold(POINT pt, DWORD ms);
// Press at from, move there in steps (20 ms apart), release at to.
bool RealDrag(POINT from, POINT to, int steps = 8);
// xdotool key names, e.g. "Escape", "Down", "Return", "alt+F4".
bool RealKey(const std::string& keys);
bool RealType(const std::string& text);

// Switches the virtual screen's size, as a rotation does (the stand-in shell then
// tells every window); RestoreScreenSize goes back to the desktop's own size.
bool SetScreenSize(int width, int height);
void RestoreScreenSize();

// Switches the screen's size for the lifetime of the object, and back at its end.
class ScreenSizeChange {
public:
    ScreenSizeChange() = default;
    ~ScreenSizeChange()
    {
        if (m_switched)
            RestoreScreenSize();
    }
    ScreenSizeChange(const ScreenSizeChange&) = delete;
    ScreenSizeChange& operator=(const ScreenSizeChange&) = delete;
    bool Switch(int width, int height) { return m_switched = SetScreenSize(width, height); }

private:
    bool m_switched = false;
};

COLORREF ScreenPixel(int x, int y);
SIZE ScreenSize();
// 2 exactly when the screen height is 480 or 640.
int ScreenScale();

// Removes HKEY_CURRENT_USER\Software\ZANDREL so every test starts from defaults.
void ResetSuiteRegistry();
bool ReadRegistryDword(const wchar_t* subKey, const wchar_t* name, DWORD* value);
bool ReadRegistryString(const wchar_t* subKey, const wchar_t* name, std::wstring* value);
bool WriteRegistryDword(const wchar_t* subKey, const wchar_t* name, DWORD value);
bool WriteRegistryString(const wchar_t* subKey, const wchar_t* name, const std::wstring& value);

// Makes a key (created when missing) readable by everyone and writable by
// nobody for the lifetime of the object; its own access list comes back at
// the end, through a handle opened before the change.
class ReadOnlyRegistryKey {
public:
    explicit ReadOnlyRegistryKey(const wchar_t* subKey);
    ~ReadOnlyRegistryKey();
    ReadOnlyRegistryKey(const ReadOnlyRegistryKey&) = delete;
    ReadOnlyRegistryKey& operator=(const ReadOnlyRegistryKey&) = delete;
    bool Applied() const { return m_applied; }

private:
    HKEY m_key = nullptr;
    std::vector<BYTE> m_savedDescriptor;
    bool m_applied = false;
};

// Ends every process whose executable has this name (e.g. L"Flipdeck.exe").
void KillProcessesNamed(const std::wstring& exeName);
int CountProcessesNamed(const std::wstring& exeName);

// Writes a PNG-free BMP of the screen, for looking at a failure.
bool SaveScreenBmp(const std::wstring& path);

}  // namespace e2e
