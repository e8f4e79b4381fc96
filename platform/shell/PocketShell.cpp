// The stand-in Pocket PC shell: the taskbar across the top of the screen (class
// "HHTaskBar") and the Today screen below it (class "DesktopExplorerWindow",
// title "Desktop"), so the suite runs on a desktop as on the device.
//
// The taskbar appends what reaches its own window procedure to a log file
// (--log PATH, or the SUITE_SHELL_LOG variable), one line a message:
//   LBUTTONDOWN <wParam> <x> <y>      LBUTTONUP, MOUSEMOVE (button held), LBUTTONDBLCLK
//   SETTINGCHANGE <wParam>            FULLSCREEN <flags>
//   FULLSCREEN SEEN                   the window that hid the taskbar came to the front
//   SUSPEND / RESTART                 device requests from the programs
// It lays itself out again when the screen size changes and tells every window
// with WM_SETTINGCHANGE 0x3002, as the device does when the screen turns. As
// on the device, the taskbar keeps the stylus from press to release.
#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <string>

#include "base/ScreenScale.h"
#include "base/ShellContract.h"
#include "platform/aygshell/aygshell.h"
#include "platform/common/LineLog.h"
#include "platform/shell/ShellPainting.h"

namespace {

const UINT_PTR FULL_SCREEN_TIMER = 1;
const UINT_PTR CLOCK_TIMER = 2;
const UINT_PTR STACKING_TIMER = 3;
const UINT WM_BROADCAST_RESET = WM_APP + 1;

int Scale()
{
    return ScaleForScreenHeight(::GetSystemMetrics(SM_CYSCREEN));
}

// The shell's two windows and what the taskbar keeps track of. Each window
// procedure finds the shell through its window, set at creation.
class StandInShell {
public:
    bool Create(HINSTANCE instance, const std::wstring& logPath);
    int Run();

private:
    static LRESULT CALLBACK TaskbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK TodayProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static StandInShell* Of(HWND hwnd, UINT msg, LPARAM lParam);

    LRESULT OnTaskbarMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void LayOut();
    void ShowFullScreenRequest(WPARAM flags, HWND owner);
    void CheckFullScreenOwner();
    void KeepTaskbarOnTop();

    HWND m_taskbar = nullptr;
    HWND m_today = nullptr;
    LineLog m_log;
    UINT m_deviceRequestMessage = 0;
    UINT m_fullScreenMessage = 0;
    // The window that hid the taskbar, and whether it has been seen in front.
    HWND m_fullScreenOwner = nullptr;
    bool m_ownerSeenInFront = false;
    // The front window when the taskbar was last put on top.
    HWND m_frontWhenStacked = nullptr;
};

StandInShell* StandInShell::Of(HWND hwnd, UINT msg, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto* shell = static_cast<StandInShell*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(shell));
        return shell;
    }
    return reinterpret_cast<StandInShell*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

bool StandInShell::Create(HINSTANCE instance, const std::wstring& logPath)
{
    if (!logPath.empty())
        m_log.Open(logPath);
    m_deviceRequestMessage = ::RegisterWindowMessageW(SHELL_DEVICE_REQUEST_MESSAGE);
    m_fullScreenMessage = ::RegisterWindowMessageW(SHELL_FULL_SCREEN_MESSAGE);

    WNDCLASSEXW wc{sizeof(wc)};
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = TaskbarProc;
    wc.lpszClassName = TASKBAR_CLASS;
    ::RegisterClassExW(&wc);
    wc.style = 0;
    wc.lpfnWndProc = TodayProc;
    wc.lpszClassName = TODAY_CLASS;
    ::RegisterClassExW(&wc);

    m_today = ::CreateWindowExW(WS_EX_TOOLWINDOW, TODAY_CLASS, TODAY_TITLE, WS_POPUP | WS_VISIBLE, 0, 0, 1, 1,
                                nullptr, nullptr, instance, this);
    m_taskbar = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, TASKBAR_CLASS, L"",
                                  WS_POPUP | WS_VISIBLE, 0, 0, 1, 1, nullptr, nullptr, instance, this);
    if (!m_today || !m_taskbar)
        return false;
    LayOut();
    ::SetForegroundWindow(m_today);
    ::SetTimer(m_taskbar, CLOCK_TIMER, 30000, nullptr);
    ::SetTimer(m_taskbar, STACKING_TIMER, 250, nullptr);
    return true;
}

int StandInShell::Run()
{
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    m_log.Close();
    return 0;
}

void StandInShell::LayOut()
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    const int bar = TASKBAR_BASE_HEIGHT * Scale();
    ::SetWindowPos(m_taskbar, HWND_TOPMOST, 0, 0, width, bar, SWP_NOACTIVATE);
    ::SetWindowPos(m_today, HWND_BOTTOM, 0, bar, width, height - bar, SWP_NOACTIVATE);
    ::InvalidateRect(m_taskbar, nullptr, FALSE);
    ::InvalidateRect(m_today, nullptr, FALSE);
}

void StandInShell::ShowFullScreenRequest(WPARAM flags, HWND owner)
{
    m_log.Write("FULLSCREEN %lu", static_cast<unsigned long>(flags));
    if (flags & SHFS_HIDETASKBAR) {
        m_fullScreenOwner = owner;
        m_ownerSeenInFront = false;
        ::ShowWindow(m_taskbar, SW_HIDE);
        ::SetTimer(m_taskbar, FULL_SCREEN_TIMER, 100, nullptr);
    } else if (flags & SHFS_SHOWTASKBAR) {
        m_fullScreenOwner = nullptr;
        ::KillTimer(m_taskbar, FULL_SCREEN_TIMER);
        ::ShowWindow(m_taskbar, SW_SHOWNA);
    }
}

// The taskbar stays hidden only while the window that hid it is in front.
void StandInShell::CheckFullScreenOwner()
{
    const bool ownerGone = !::IsWindow(m_fullScreenOwner);
    if (!ownerGone && ::GetForegroundWindow() == m_fullScreenOwner) {
        if (!m_ownerSeenInFront)
            m_log.Write("FULLSCREEN SEEN");
        m_ownerSeenInFront = true;
        return;
    }
    if (ownerGone || m_ownerSeenInFront) {
        m_fullScreenOwner = nullptr;
        ::KillTimer(m_taskbar, FULL_SCREEN_TIMER);
        ::SetWindowPos(m_taskbar, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

// A window that comes forward can be drawn over the taskbar while the taskbar
// stays first in the window order and keeps the taps; putting it on top again
// when the front window changes makes what the user sees match where a tap goes.
void StandInShell::KeepTaskbarOnTop()
{
    // While hidden (a full-screen window in front) there is nothing to keep on
    // top; once shown again, the next tick puts it there.
    if (!::IsWindowVisible(m_taskbar)) {
        m_frontWhenStacked = nullptr;
        return;
    }
    HWND front = ::GetForegroundWindow();
    if (front == m_frontWhenStacked)
        return;
    m_frontWhenStacked = front;
    // Already first, a move to the top changes nothing and is not passed on to
    // the display: step down and back up.
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    ::SetWindowPos(m_taskbar, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
    ::SetWindowPos(m_taskbar, HWND_TOPMOST, 0, 0, 0, 0, flags);
}

LRESULT CALLBACK StandInShell::TaskbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    StandInShell* shell = Of(hwnd, msg, lParam);
    return shell ? shell->OnTaskbarMessage(hwnd, msg, wParam, lParam) : ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT StandInShell::OnTaskbarMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    const unsigned long buttons = static_cast<unsigned long>(wParam);
    switch (msg) {
    // A release anywhere on the screen comes back here through the capture.
    case WM_LBUTTONDOWN:
        m_log.Write("LBUTTONDOWN %lu %d %d", buttons, x, y);
        ::SetCapture(hwnd);
        return 0;
    case WM_LBUTTONDBLCLK:
        m_log.Write("LBUTTONDBLCLK %lu %d %d", buttons, x, y);
        ::SetCapture(hwnd);
        return 0;
    case WM_LBUTTONUP:
        m_log.Write("LBUTTONUP %lu %d %d", buttons, x, y);
        if (::GetCapture() == hwnd)
            ::ReleaseCapture();
        return 0;
    case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON)
            m_log.Write("MOUSEMOVE %lu %d %d", buttons, x, y);
        else if (::GetCapture() == hwnd)
            ::ReleaseCapture(); // the release went to a window that took the foreground meanwhile
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_SETTINGCHANGE:
        m_log.Write("SETTINGCHANGE %lu", static_cast<unsigned long>(wParam));
        return 0;
    case WM_DISPLAYCHANGE:
        LayOut();
        // Told once the display change itself has been delivered everywhere.
        ::PostMessageW(hwnd, WM_BROADCAST_RESET, 0, 0);
        return 0;
    case WM_BROADCAST_RESET:
        // WM_SETTINGCHANGE cannot be posted (the system refuses it), so it is sent,
        // with a time limit so that a hung window cannot hang the shell.
        ::SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0, SMTO_ABORTIFHUNG, 2000,
                              nullptr);
        return 0;
    case WM_TIMER:
        if (wParam == FULL_SCREEN_TIMER)
            CheckFullScreenOwner();
        else if (wParam == CLOCK_TIMER)
            ::InvalidateRect(hwnd, nullptr, FALSE);
        else if (wParam == STACKING_TIMER)
            KeepTaskbarOnTop();
        return 0;
    case WM_PAINT:
        PaintTaskbar(hwnd, Scale());
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_CLOSE:
        ::DestroyWindow(m_today);
        ::DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    }
    if (msg == m_deviceRequestMessage && msg != 0) {
        if (wParam == SHELL_REQUEST_SUSPEND)
            m_log.Write("SUSPEND");
        else if (wParam == SHELL_REQUEST_RESTART)
            m_log.Write("RESTART");
        return 0;
    }
    if (msg == m_fullScreenMessage && msg != 0) {
        ShowFullScreenRequest(wParam, reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK StandInShell::TodayProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Of(hwnd, msg, lParam);
    switch (msg) {
    case WM_PAINT:
        PaintToday(hwnd, Scale());
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_CLOSE:
        // The Today screen is part of the shell: it is never closed by a program.
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

std::wstring LogPathFromCommandLine()
{
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    std::wstring path;
    for (int i = 1; argv && i + 1 < argc; ++i) {
        if (std::wcscmp(argv[i], L"--log") == 0)
            path = argv[i + 1];
    }
    ::LocalFree(argv);
    if (path.empty()) {
        wchar_t buffer[MAX_PATH];
        const DWORD n = ::GetEnvironmentVariableW(L"SUITE_SHELL_LOG", buffer, MAX_PATH);
        if (n > 0 && n < MAX_PATH)
            path = buffer;
    }
    return path;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    if (::FindWindowW(TASKBAR_CLASS, nullptr))
        return 0;
    StandInShell shell;
    if (!shell.Create(instance, LogPathFromCommandLine()))
        return 1;
    return shell.Run();
}
