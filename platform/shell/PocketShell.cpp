// The stand-in Pocket PC shell: the taskbar across the top of the screen (class
// "HHTaskBar") and the Today screen below it (class "DesktopExplorerWindow",
// title "Desktop"), so the suite runs on a desktop as on the device.
//
// The taskbar appends what reaches its own window procedure to a log file
// (--log PATH, or the SUITE_SHELL_LOG variable), one line a message:
//   LBUTTONDOWN <wParam> <x> <y>      LBUTTONUP, MOUSEMOVE (button held), LBUTTONDBLCLK
//   SETTINGCHANGE <wParam>            FULLSCREEN <flags>
//   SUSPEND / RESTART                 device requests from the programs
// It lays itself out again when the screen size changes and tells every window
// with WM_SETTINGCHANGE 0x3002, as the device does when the screen turns. As
// on the device, the taskbar keeps the stylus from press to release.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "base/ScreenScale.h"
#include "base/ShellContract.h"
#include "platform/aygshell/aygshell.h"
#include "platform/common/LineLog.h"

namespace {

const UINT_PTR FULL_SCREEN_TIMER = 1;
const UINT_PTR CLOCK_TIMER = 2;
const UINT_PTR STACKING_TIMER = 3;
const UINT WM_BROADCAST_RESET = WM_APP + 1;

HWND g_taskbar = nullptr;
HWND g_today = nullptr;
LineLog g_log;
UINT g_deviceRequestMessage = 0;
UINT g_fullScreenMessage = 0;
HWND g_fullScreenOwner = nullptr;
bool g_ownerSeenInFront = false;

int Scale()
{
    return ScaleForScreenHeight(::GetSystemMetrics(SM_CYSCREEN));
}

void LayOut()
{
    int width = ::GetSystemMetrics(SM_CXSCREEN);
    int height = ::GetSystemMetrics(SM_CYSCREEN);
    int bar = TASKBAR_BASE_HEIGHT * Scale();
    ::SetWindowPos(g_taskbar, HWND_TOPMOST, 0, 0, width, bar, SWP_NOACTIVATE);
    ::SetWindowPos(g_today, HWND_BOTTOM, 0, bar, width, height - bar, SWP_NOACTIVATE);
    ::InvalidateRect(g_taskbar, nullptr, FALSE);
    ::InvalidateRect(g_today, nullptr, FALSE);
}

void FillGradient(HDC dc, const RECT& rc, COLORREF top, COLORREF bottom)
{
    int h = rc.bottom - rc.top;
    for (int y = 0; y < h; ++y) {
        int r = GetRValue(top) + (GetRValue(bottom) - GetRValue(top)) * y / (h > 1 ? h - 1 : 1);
        int g = GetGValue(top) + (GetGValue(bottom) - GetGValue(top)) * y / (h > 1 ? h - 1 : 1);
        int b = GetBValue(top) + (GetBValue(bottom) - GetBValue(top)) * y / (h > 1 ? h - 1 : 1);
        HBRUSH brush = ::CreateSolidBrush(RGB(r, g, b));
        RECT line{rc.left, rc.top + y, rc.right, rc.top + y + 1};
        ::FillRect(dc, &line, brush);
        ::DeleteObject(brush);
    }
}

HFONT MakeFont(int height, int weight)
{
    return ::CreateFontW(-height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0,
                         L"Tahoma");
}

// One WM_PAINT drawn into a memory bitmap and copied to the window as a whole
// when the object ends, so the clock and gradients never flicker.
class BufferedPaint {
public:
    explicit BufferedPaint(HWND hwnd) : m_hwnd(hwnd)
    {
        m_target = ::BeginPaint(hwnd, &m_ps);
        ::GetClientRect(hwnd, &m_client);
        m_dc = ::CreateCompatibleDC(m_target);
        m_bitmap = ::CreateCompatibleBitmap(m_target, m_client.right, m_client.bottom);
        m_oldBitmap = ::SelectObject(m_dc, m_bitmap);
    }
    ~BufferedPaint()
    {
        ::BitBlt(m_target, 0, 0, m_client.right, m_client.bottom, m_dc, 0, 0, SRCCOPY);
        ::SelectObject(m_dc, m_oldBitmap);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
        ::EndPaint(m_hwnd, &m_ps);
    }
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;
    HDC Dc() const { return m_dc; }
    const RECT& Client() const { return m_client; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_ps{};
    HDC m_target = nullptr;
    RECT m_client{};
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
};

void PaintTaskbar(HWND hwnd)
{
    BufferedPaint paint(hwnd);
    HDC dc = paint.Dc();
    const RECT rc = paint.Client();

    int s = Scale();
    FillGradient(dc, rc, RGB(24, 72, 168), RGB(8, 32, 96));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    HFONT font = MakeFont(12 * s, FW_BOLD);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    RECT start{6 * s, 0, 90 * s, rc.bottom};
    ::DrawTextW(dc, L"Start", -1, &start, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    wchar_t clock[16];
    std::swprintf(clock, 16, L"%02d:%02d", now.wHour, now.wMinute);
    RECT clockRect{rc.right - 80 * s, 0, rc.right - 30 * s, rc.bottom};
    ::DrawTextW(dc, clock, -1, &clockRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // The corner where a tap opens the task switcher.
    RECT corner{rc.right - TASKBAR_BASE_HEIGHT * s, 0, rc.right, rc.bottom};
    ::DrawTextW(dc, L"\u25A4", -1, &corner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
}

void PaintToday(HWND hwnd)
{
    BufferedPaint paint(hwnd);
    HDC dc = paint.Dc();
    const RECT rc = paint.Client();

    int s = Scale();
    FillGradient(dc, rc, RGB(236, 244, 255), RGB(188, 212, 244));
    RECT header{0, 0, rc.right, 24 * s};
    FillGradient(dc, header, RGB(96, 144, 224), RGB(48, 96, 192));
    ::SetBkMode(dc, TRANSPARENT);
    HFONT bold = MakeFont(12 * s, FW_BOLD);
    HFONT plain = MakeFont(11 * s, FW_NORMAL);
    HGDIOBJ oldFont = ::SelectObject(dc, bold);
    ::SetTextColor(dc, RGB(255, 255, 255));
    RECT title{8 * s, 0, rc.right, 24 * s};
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    wchar_t date[64];
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &now, nullptr, date, 64);
    ::DrawTextW(dc, date, -1, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    ::SelectObject(dc, plain);
    ::SetTextColor(dc, RGB(32, 48, 80));
    const wchar_t* lines[] = {L"Today", L"No upcoming appointments", L"No unread messages", L"No tasks"};
    for (int i = 0; i < 4; ++i) {
        RECT line{12 * s, (34 + 22 * i) * s, rc.right - 8 * s, (52 + 22 * i) * s};
        ::DrawTextW(dc, lines[i], -1, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    ::SelectObject(dc, oldFont);
    ::DeleteObject(bold);
    ::DeleteObject(plain);
}

void ShowFullScreenRequest(WPARAM flags, HWND owner)
{
    g_log.Write("FULLSCREEN %lu", static_cast<unsigned long>(flags));
    if (flags & SHFS_HIDETASKBAR) {
        g_fullScreenOwner = owner;
        g_ownerSeenInFront = false;
        ::ShowWindow(g_taskbar, SW_HIDE);
        ::SetTimer(g_taskbar, FULL_SCREEN_TIMER, 100, nullptr);
    } else if (flags & SHFS_SHOWTASKBAR) {
        g_fullScreenOwner = nullptr;
        ::KillTimer(g_taskbar, FULL_SCREEN_TIMER);
        ::ShowWindow(g_taskbar, SW_SHOWNA);
    }
}

// The taskbar stays hidden only while the window that hid it is in front.
void CheckFullScreenOwner()
{
    HWND front = ::GetForegroundWindow();
    bool ownerGone = !::IsWindow(g_fullScreenOwner);
    if (!ownerGone && front == g_fullScreenOwner) {
        g_ownerSeenInFront = true;
        return;
    }
    if (ownerGone || g_ownerSeenInFront) {
        g_fullScreenOwner = nullptr;
        ::KillTimer(g_taskbar, FULL_SCREEN_TIMER);
        ::SetWindowPos(g_taskbar, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

// A window that comes forward can be drawn over the taskbar while the taskbar
// stays first in the window order and keeps the taps; putting it on top again
// when the front window changes makes what the user sees match where a tap goes.
void KeepTaskbarOnTop()
{
    static HWND s_front = nullptr;
    // While hidden (a full-screen window in front) there is nothing to keep on
    // top; once shown again, the next tick puts it there.
    if (!::IsWindowVisible(g_taskbar)) {
        s_front = nullptr;
        return;
    }
    HWND front = ::GetForegroundWindow();
    if (front == s_front)
        return;
    s_front = front;
    // Already first, a move to the top changes nothing and is not passed on to
    // the display: step down and back up.
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    ::SetWindowPos(g_taskbar, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
    ::SetWindowPos(g_taskbar, HWND_TOPMOST, 0, 0, 0, 0, flags);
}

LRESULT CALLBACK TaskbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    int x = static_cast<short>(LOWORD(lParam));
    int y = static_cast<short>(HIWORD(lParam));
    switch (msg) {
    // A release anywhere on the screen comes back here through the capture.
    case WM_LBUTTONDOWN:
        g_log.Write("LBUTTONDOWN %lu %d %d", static_cast<unsigned long>(wParam), x, y);
        ::SetCapture(hwnd);
        return 0;
    case WM_LBUTTONDBLCLK:
        g_log.Write("LBUTTONDBLCLK %lu %d %d", static_cast<unsigned long>(wParam), x, y);
        ::SetCapture(hwnd);
        return 0;
    case WM_LBUTTONUP:
        g_log.Write("LBUTTONUP %lu %d %d", static_cast<unsigned long>(wParam), x, y);
        if (::GetCapture() == hwnd)
            ::ReleaseCapture();
        return 0;
    case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON)
            g_log.Write("MOUSEMOVE %lu %d %d", static_cast<unsigned long>(wParam), x, y);
        else if (::GetCapture() == hwnd)
            ::ReleaseCapture(); // the release went to a window that took the foreground meanwhile
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_SETTINGCHANGE:
        g_log.Write("SETTINGCHANGE %lu", static_cast<unsigned long>(wParam));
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
        PaintTaskbar(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_CLOSE:
        ::DestroyWindow(g_today);
        ::DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    }
    if (msg == g_deviceRequestMessage && msg != 0) {
        if (wParam == SHELL_REQUEST_SUSPEND)
            g_log.Write("SUSPEND");
        else if (wParam == SHELL_REQUEST_RESTART)
            g_log.Write("RESTART");
        return 0;
    }
    if (msg == g_fullScreenMessage && msg != 0) {
        ShowFullScreenRequest(wParam, reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK TodayProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        PaintToday(hwnd);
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
        DWORD n = ::GetEnvironmentVariableW(L"SUITE_SHELL_LOG", buffer, MAX_PATH);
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

    std::wstring logPath = LogPathFromCommandLine();
    if (!logPath.empty())
        g_log.Open(logPath);
    g_deviceRequestMessage = ::RegisterWindowMessageW(SHELL_DEVICE_REQUEST_MESSAGE);
    g_fullScreenMessage = ::RegisterWindowMessageW(SHELL_FULL_SCREEN_MESSAGE);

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

    g_today = ::CreateWindowExW(WS_EX_TOOLWINDOW, TODAY_CLASS, TODAY_TITLE, WS_POPUP | WS_VISIBLE, 0, 0, 1, 1,
                                nullptr, nullptr, instance, nullptr);
    g_taskbar = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, TASKBAR_CLASS, L"",
                                  WS_POPUP | WS_VISIBLE, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
    if (!g_today || !g_taskbar)
        return 1;
    LayOut();
    ::SetForegroundWindow(g_today);
    ::SetTimer(g_taskbar, CLOCK_TIMER, 30000, nullptr);
    ::SetTimer(g_taskbar, STACKING_TIMER, 250, nullptr);

    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    g_log.Close();
    return 0;
}
