#pragma once
// Top-level windows and controls, found and read from outside their programs.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

// Top-level window by class and/or title (either may be null); waits for it.
HWND WaitForWindow(const wchar_t* cls, const wchar_t* title, DWORD timeoutMs = 5000);
// The visible top-level windows of a process, front to back.
std::vector<HWND> WindowsOfProcess(DWORD pid);
std::wstring WindowTitle(HWND hwnd);
std::wstring WindowClass(HWND hwnd);
RECT WindowRect(HWND hwnd);
POINT CentreOf(const RECT& rect);
// A control's text, asked for with WM_GETTEXT (works across processes).
std::wstring ControlText(HWND control);
// Waits until a window that grows or slides into place stands still, and gives
// its rectangle there.
RECT WaitUntilSettled(HWND hwnd, DWORD timeoutMs = 5000);

// A visible top-level window of the process that the test accepts; null when
// none appears within the time.
HWND WaitForWindowOf(DWORD processId, const std::function<bool(HWND)>& wanted, DWORD timeoutMs = 10000);
// The task switcher's panel among a process's windows: PANEL_WIDTH·S wide
// against the screen's right edge; null when none appears within the time.
HWND WaitForPanelWindow(DWORD processId, DWORD timeoutMs = 10000);
// Another top-level window of the process than except (a question it asks);
// null when none appears within the time.
HWND WaitForOtherWindow(DWORD processId, HWND except, DWORD timeoutMs = 10000);
// A system message box (a dialog with this answer button) of the process.
HWND WaitForSystemBox(DWORD processId, int button, DWORD timeoutMs = 10000);
// The popup menu on the screen (a hold menu), or null.
HWND VisibleMenu();
// The options program "FD Option.exe" runs.
bool WaitForOptionsProgram(DWORD timeoutMs = 5000);

}  // namespace e2e
