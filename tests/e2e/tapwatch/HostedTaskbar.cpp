/*
 * Puts a window of the taskbar's class into the test's own process, so that tests can see what
 * happens when its window procedure is replaced. Button messages that still get through to the
 * original procedure become text lines, while a thread hook counts the rehook messages sent to the
 * thread's windows. Both records are shared by all instances in the process: creating a window
 * clears the lines, and destroying the object resets the count.
 */
#include "HostedTaskbar.h"

#include <cstdio>

#include "base/ShellContract.h"
#include "e2e.h"
#include "tapwatch/win32/HookChannel.h"

namespace tapwatch_e2e {

namespace {

std::vector<std::string> g_buttons;
int g_rehooks = 0;

UINT ControlMessage()
{
    static const UINT message = ::RegisterWindowMessageW(HOOK_CONTROL_MESSAGE);
    return message;
}

// The coordinates are cast to short to keep their sign: a low word of 0xFFFB is logged as -5, not
// 65531.
void Record(const char* name, WPARAM wParam, LPARAM lParam)
{
    char line[96];
    std::snprintf(line, sizeof(line), "%s %lu %d %d", name, static_cast<unsigned long>(wParam),
                  static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    g_buttons.push_back(line);
}

LRESULT CALLBACK OwnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
        Record("LBUTTONDOWN", wParam, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        Record("LBUTTONDBLCLK", wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        Record("LBUTTONUP", wParam, lParam);
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

// This kind of hook sees sent messages before the window procedure does, so a request is counted
// even when a replaced procedure consumes it. Posted messages do not pass through here.
LRESULT CALLBACK CountRehooks(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == ControlMessage() && call->wParam == HOOK_REHOOK)
        ++g_rehooks;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

HostedTaskbar::HostedTaskbar()
{
    WNDCLASSW wc{};
    // Without this style the second press of a double click would arrive as another
    // WM_LBUTTONDOWN.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = OwnProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = TASKBAR_CLASS;
    ::RegisterClassW(&wc); // fails harmlessly when a test before registered it
    m_rehookCounter = ::SetWindowsHookExW(WH_CALLWNDPROC, CountRehooks, nullptr, ::GetCurrentThreadId());
}

HostedTaskbar::~HostedTaskbar()
{
    Destroy();
    if (m_rehookCounter)
        ::UnhookWindowsHookEx(m_rehookCounter);
    g_rehooks = 0;
}

bool HostedTaskbar::Create()
{
    Destroy();
    const SIZE screen = e2e::ScreenSize();
    m_hwnd = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TASKBAR_CLASS, L"", WS_POPUP | WS_VISIBLE, 0, 0,
                               screen.cx, TASKBAR_BASE_HEIGHT * e2e::ScreenScale(), nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
    ClearButtons();
    e2e::PumpQueued();
    return m_hwnd != nullptr;
}

void HostedTaskbar::Destroy()
{
    if (m_hwnd)
        ::DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
}

bool HostedTaskbar::WaitForSentMessage(DWORD timeoutMs)
{
    // The high word tells which kinds of message are waiting now. The low word covers only those
    // added since the last call, so polling it could miss one.
    return e2e::WaitUntil([] { return (HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) != 0; },
                          timeoutMs);
}

std::vector<std::string> HostedTaskbar::Buttons() const { return g_buttons; }

void HostedTaskbar::ClearButtons() { g_buttons.clear(); }

bool HostedTaskbar::Subclassed() const
{
    // Any procedure other than OwnProc counts as a replacement; without a window the answer is
    // false.
    return m_hwnd && ::GetWindowLongPtrW(m_hwnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&OwnProc);
}

bool HostedTaskbar::Marked() const { return m_hwnd && ::GetPropW(m_hwnd, HOOK_HOLDER_PROPERTY) != nullptr; }

int HostedTaskbar::RehooksSeen() const { return g_rehooks; }

} // namespace tapwatch_e2e
