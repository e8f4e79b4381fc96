/*
 * Finds windows of other processes and reads their text and position. The finders that take a
 * process id pass a test to WaitForWindowOf, which lists that process's windows again at each
 * poll, so a window that appears late is still seen. The plain readers make one call and start
 * from an empty buffer or rectangle, which is what the caller gets if the call fails.
 */
#include "WindowLookup.h"

#include "Process.h"
#include "Screen.h"
#include "Waits.h"
#include "flipdeck/core/PanelLayout.h"

namespace e2e {

HWND WaitForWindow(const wchar_t* cls, const wchar_t* title, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitUntil([&] {
        found = ::FindWindowW(cls, title);
        return found != nullptr;
    }, timeoutMs);
    return found;
}

std::vector<HWND> WindowsOfProcess(DWORD pid)
{
    struct Search {
        DWORD pid;
        std::vector<HWND> found;
    } search{pid, {}};
    ::EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            // EnumWindows takes a plain function pointer, so the lambda captures nothing and
            // reaches the search through its LPARAM.
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(hwnd, &owner);
            if (owner == s->pid && ::IsWindowVisible(hwnd))
                s->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring WindowTitle(HWND hwnd)
{
    // A title of more than 255 characters is cut.
    wchar_t text[256] = L"";
    ::GetWindowTextW(hwnd, text, 256);
    return text;
}

std::wstring WindowClass(HWND hwnd)
{
    wchar_t text[256] = L"";
    ::GetClassNameW(hwnd, text, 256);
    return text;
}

RECT WindowRect(HWND hwnd)
{
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    return rc;
}

POINT CentreOf(const RECT& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

std::wstring ControlText(HWND control)
{
    wchar_t text[1024] = L"";
    ::SendMessageW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

RECT WaitUntilSettled(HWND hwnd, DWORD timeoutMs)
{
    // An empty last cannot equal a real window's rectangle, so at least two polls are needed. The
    // width test keeps the all-zero rectangle of a failed read from counting as still. After a
    // timeout the caller gets the latest rectangle, settled or not.
    RECT last{}, now{};
    WaitUntil([&] {
        now = WindowRect(hwnd);
        const bool still = ::EqualRect(&now, &last) != FALSE && now.right > now.left;
        last = now;
        return still;
    }, timeoutMs);
    return now;
}

HWND WaitForWindowOf(DWORD processId, const std::function<bool(HWND)>& wanted, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitUntil([&] {
        // Of several matches, the backmost.
        for (HWND hwnd : WindowsOfProcess(processId)) {
            if (wanted(hwnd))
                found = hwnd;
        }
        return found != nullptr;
    }, timeoutMs);
    return found;
}

HWND WaitForPanelWindow(DWORD processId, DWORD timeoutMs)
{
    return WaitForWindowOf(processId, [](HWND hwnd) {
        // Size and scale are read at every poll, so the test follows a screen that changes during
        // the wait.
        const RECT rc = WindowRect(hwnd);
        return rc.right == ScreenSize().cx && rc.right - rc.left == PANEL_WIDTH * ScreenScale();
    }, timeoutMs);
}

HWND WaitForOtherWindow(DWORD processId, HWND except, DWORD timeoutMs)
{
    return WaitForWindowOf(processId, [except](HWND hwnd) { return hwnd != except; }, timeoutMs);
}

HWND WaitForSystemBox(DWORD processId, int button, DWORD timeoutMs)
{
    return WaitForWindowOf(processId, [button](HWND hwnd) {
        // #32770 is the system's dialog class; the button's id tells the wanted box from other
        // dialogs of the process.
        return WindowClass(hwnd) == L"#32770" && ::GetDlgItem(hwnd, button) != nullptr;
    }, timeoutMs);
}

HWND VisibleMenu()
{
    // #32768 is the system's popup menu class. The visibility test turns down a menu window that
    // exists but is hidden.
    HWND menu = ::FindWindowW(L"#32768", nullptr);
    return menu && ::IsWindowVisible(menu) ? menu : nullptr;
}

bool WaitForOptionsProgram(DWORD timeoutMs)
{
    return WaitUntil([] { return CountProcessesNamed(L"FD Option.exe") > 0; }, timeoutMs);
}

}  // namespace e2e
