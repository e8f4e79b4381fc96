// A stand-in application for the end-to-end tests. Each window takes a given
// title, class and extended style; what matters to closing and switching is
// appended, in order, to a log file the test driver reads.
//
//   TestApp.exe --log PATH [--keep-open] --window TITLE CLASS EXSTYLE [--owned-by I] [--window ...]
//
// --owned-by I makes the window before it owned by window I, listed earlier.
// Windows are created in the order given, each brought to the front, so the
// last one listed ends up in front. Log lines, prefixed with the window's index:
//   <i> HWND <hex>              once per window after start-up, then READY
//   <i> ACTIVATE <state> <self|other|none>   (lParam is the window itself or another)
//   <i> CLOSE   <i> COMMAND <wParam> <lParam>   <i> MINIMIZE   <i> RESTORE
//   <i> KEYDOWN <vk>   <i> SETFOCUS   <i> FOREGROUND
// --keep-open: WM_CLOSE is logged but the window stays (an application that asks first).
// TestApp.exe --probe-taskbar: exit code 0 when the stand-in taskbar exists, else 1.
// The program ends when its last window is destroyed.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "base/ShellContract.h"

#include "platform/common/LineLog.h"

namespace {

struct WindowPlan {
    std::wstring title;
    std::wstring cls;
    DWORD exStyle = 0;
    int owner = -1;
    HWND hwnd = nullptr;
};

std::vector<WindowPlan> g_windows;
LineLog g_log;
bool g_keepOpen = false;
int g_open = 0;

int IndexOf(HWND hwnd)
{
    for (size_t i = 0; i < g_windows.size(); ++i) {
        if (g_windows[i].hwnd == hwnd)
            return static_cast<int>(i);
    }
    return -1;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    int i = IndexOf(hwnd);
    switch (msg) {
    case WM_ACTIVATE: {
        HWND other = reinterpret_cast<HWND>(lParam);
        const char* who = other == hwnd ? "self" : other ? "other" : "none";
        g_log.Write("%d ACTIVATE %u %s", i, LOWORD(wParam), who);
        break;
    }
    case WM_CLOSE:
        g_log.Write("%d CLOSE", i);
        if (g_keepOpen)
            return 0;
        ::DestroyWindow(hwnd);
        return 0;
    case WM_COMMAND:
        g_log.Write("%d COMMAND %lu %ld", i, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
        return 0;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED)
            g_log.Write("%d MINIMIZE", i);
        else if (wParam == SIZE_RESTORED)
            g_log.Write("%d RESTORE", i);
        break;
    case WM_KEYDOWN:
        g_log.Write("%d KEYDOWN %lu", i, static_cast<unsigned long>(wParam));
        break;
    case WM_SETFOCUS:
        g_log.Write("%d SETFOCUS", i);
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        RECT rc;
        ::GetClientRect(hwnd, &rc);
        ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        if (i >= 0) {
            ::SetBkMode(dc, TRANSPARENT);
            ::DrawTextW(dc, g_windows[i].title.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        if (--g_open <= 0)
            ::PostQuitMessage(0);
        break;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool ParseArguments()
{
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv)
        return false;
    std::wstring logPath;
    for (int i = 1; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--log") == 0 && i + 1 < argc) {
            logPath = argv[++i];
        } else if (std::wcscmp(argv[i], L"--keep-open") == 0) {
            g_keepOpen = true;
        } else if (std::wcscmp(argv[i], L"--window") == 0 && i + 3 < argc) {
            WindowPlan plan;
            plan.title = argv[i + 1];
            plan.cls = argv[i + 2];
            plan.exStyle = static_cast<DWORD>(std::wcstoul(argv[i + 3], nullptr, 0));
            g_windows.push_back(plan);
            i += 3;
        } else if (std::wcscmp(argv[i], L"--owned-by") == 0 && i + 1 < argc && !g_windows.empty()) {
            g_windows.back().owner = static_cast<int>(std::wcstol(argv[++i], nullptr, 10));
        }
    }
    ::LocalFree(argv);
    if (!logPath.empty())
        g_log.Open(logPath);
    return !g_windows.empty();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    // For scripts: exit code 0 once the stand-in taskbar exists.
    if (std::wcsstr(commandLine, L"--probe-taskbar"))
        return ::FindWindowW(TASKBAR_CLASS, nullptr) ? 0 : 1;
    if (!ParseArguments())
        return 2;

    int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    for (size_t i = 0; i < g_windows.size(); ++i) {
        WindowPlan& plan = g_windows[i];
        WNDCLASSEXW existing{sizeof(existing)};
        if (!::GetClassInfoExW(instance, plan.cls.c_str(), &existing)) {
            WNDCLASSEXW wc{sizeof(wc)};
            wc.lpfnWndProc = WindowProc;
            wc.hInstance = instance;
            wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
            wc.lpszClassName = plan.cls.c_str();
            if (!::RegisterClassExW(&wc))
                return 3;
        }
        int offset = static_cast<int>(i % 8) * 8;
        const HWND owner = plan.owner >= 0 && static_cast<size_t>(plan.owner) < i ? g_windows[plan.owner].hwnd : nullptr;
        // The extended style is applied after creation too: bits such as 0x80000000
        // are not creation styles on a desktop but must read back from GWL_EXSTYLE.
        plan.hwnd = ::CreateWindowExW(plan.exStyle & 0x7FFFFFFF, plan.cls.c_str(), plan.title.c_str(),
                                      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, offset,
                                      30 + offset, screenWidth * 3 / 4, screenHeight / 2, owner, nullptr,
                                      instance, nullptr);
        if (!plan.hwnd)
            return 4;
        if (plan.exStyle & 0x80000000)
            ::SetWindowLongW(plan.hwnd, GWL_EXSTYLE, static_cast<LONG>(plan.exStyle));
        ++g_open;
        ::ShowWindow(plan.hwnd, SW_SHOW);
        ::SetForegroundWindow(plan.hwnd);
        ::UpdateWindow(plan.hwnd);
    }
    for (size_t i = 0; i < g_windows.size(); ++i)
        g_log.Write("%u HWND %llx", static_cast<unsigned>(i), static_cast<unsigned long long>(
                                                        reinterpret_cast<UINT_PTR>(g_windows[i].hwnd)));
    g_log.Write("READY");

    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    g_log.Close();
    return 0;
}
