/*
 * Recreates a few device shell calls on desktop Windows. Full-screen, suspend and restart requests
 * are posted as registered messages to the window of class TASKBAR_CLASS; without that window
 * full-screen fails, while suspend and restart fall back to the system itself. A menu bar is a
 * popup window that carries its own MenuBarState in GWLP_USERDATA and is found again through a
 * property on its owner. A tap on it runs from press to release in MenuBarProc and ends as a
 * WM_COMMAND posted to the owner.
 */
#include "platform/aygshell/aygshell.h"

#include <powrprof.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ScreenScale.h"
#include "base/ShellContract.h"
#include "base/win32/Handles.h"

namespace {

const wchar_t MENU_BAR_CLASS[] = L"menu_worker";
const wchar_t MENU_BAR_PROPERTY[] = L"SuiteMenuBar";

int ScreenScale()
{
    return ScaleForScreenHeight(::GetSystemMetrics(SM_CYSCREEN));
}

int BarHeight()
{
    return TASKBAR_BASE_HEIGHT * ScreenScale();
}

struct MenuButton {
    std::wstring text;
    UINT id = 0;
    RECT rect{};
};

// Built by SHCreateMenuBar, then owned by the bar window, which deletes it in WM_NCDESTROY.
// pressed is an index into buttons, or -1 when no button is held.
struct MenuBarState {
    HWND owner = nullptr;
    std::vector<MenuButton> buttons;
    int pressed = -1;
};

// Null while CreateWindowExW is still running and again after WM_NCDESTROY, so the window
// procedure has to test it before use.
MenuBarState* StateOf(HWND hwnd)
{
    return reinterpret_cast<MenuBarState*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

int ButtonAt(const MenuBarState& state, POINT pt)
{
    for (size_t i = 0; i < state.buttons.size(); ++i) {
        if (::PtInRect(&state.buttons[i].rect, pt))
            return static_cast<int>(i);
    }
    return -1;
}

void PaintMenuBar(HWND hwnd, const MenuBarState& state)
{
    const PaintDc dc(hwnd);
    RECT client;
    ::GetClientRect(hwnd, &client);
    const GdiBrush back(::CreateSolidBrush(RGB(40, 64, 120)));
    ::FillRect(dc, &client, back);
    ::SetBkMode(dc, TRANSPARENT);
    const GdiFont font(::CreateFontW(-12 * ScreenScale(), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                     L"Tahoma"));
    // Declared after the font and so destroyed before it: a GDI font must not be deleted while it
    // is selected into a DC.
    const ScopedSelect selectFont(dc, font);
    const GdiBrush pressed(::CreateSolidBrush(RGB(91, 143, 248)));
    ::SetTextColor(dc, RGB(255, 255, 255));
    for (size_t i = 0; i < state.buttons.size(); ++i) {
        const MenuButton& b = state.buttons[i];
        if (static_cast<int>(i) == state.pressed)
            ::FillRect(dc, &b.rect, pressed);
        RECT r = b.rect;
        ::DrawTextW(dc, b.text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

LRESULT CALLBACK MenuBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MenuBarState* state = StateOf(hwnd);
    switch (msg) {
    case WM_PAINT:
        if (state) {
            PaintMenuBar(hwnd, *state);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // PaintMenuBar fills the whole client area, so erasing first would only add flicker.
        return 1;
    case WM_MOUSEACTIVATE:
        // A tap must not take the foreground from the owner: the shell shows the taskbar again
        // once a full-screen window is no longer in front.
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
        if (state) {
            // The capture brings the release here even when it happens outside the bar.
            // Coordinates can then be negative, hence the signed casts: 0xFFFB has to read as -5,
            // not 65531.
            state->pressed = ButtonAt(*state, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
            ::SetCapture(hwnd);
            ::InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (state) {
            int released = ButtonAt(*state, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
            int pressed = state->pressed;
            state->pressed = -1;
            ::ReleaseCapture();
            ::InvalidateRect(hwnd, nullptr, FALSE);
            // Only a release on the button that was pressed counts; sliding off cancels the tap.
            // The command is posted, so the owner handles it after this procedure has returned and
            // may destroy the bar in response.
            if (pressed >= 0 && pressed == released)
                ::PostMessageW(state->owner, WM_COMMAND, MAKEWPARAM(state->buttons[pressed].id, 0),
                               reinterpret_cast<LPARAM>(hwnd));
        }
        return 0;
    case WM_NCDESTROY:
        if (state) {
            // The window owned its state since its creation: it goes with it.
            const std::unique_ptr<MenuBarState> owned(state);
            // A later bar for the same owner overwrites the property, and destroying the older one
            // must not remove the newer entry.
            if (::GetPropW(state->owner, MENU_BAR_PROPERTY) == hwnd)
                ::RemovePropW(state->owner, MENU_BAR_PROPERTY);
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        }
        break;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

void RegisterMenuBarClass(HINSTANCE instance)
{
    WNDCLASSEXW existing{sizeof(existing)};
    // Each SHCreateMenuBar call comes through here, but the class needs registering only once per
    // process.
    if (::GetClassInfoExW(instance, MENU_BAR_CLASS, &existing))
        return;
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = MenuBarProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = MENU_BAR_CLASS;
    ::RegisterClassExW(&wc);
}

void LayOutButtons(HWND hwnd, MenuBarState& state)
{
    RECT client;
    ::GetClientRect(hwnd, &client);
    int count = static_cast<int>(state.buttons.size());
    if (count == 0)
        return;
    // Up to two buttons take a half each, as the device's soft keys; more share the bar.
    int slots = count < 2 ? 2 : count;
    // One button on a 480 pixel bar gets 0 to 240 and the right half stays empty; three get 160
    // each. The division rounds down, so three on 320 get 106 each and the last 2 pixels belong to
    // no button.
    int width = (client.right - client.left) / slots;
    for (int i = 0; i < count; ++i)
        state.buttons[i].rect = RECT{i * width, 0, (i + 1) * width, client.bottom};
}

bool EnableShutdownPrivilege()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return false;
    const KernelHandle owner(token);
    TOKEN_PRIVILEGES tp{};
    tp.PrivilegeCount = 1;
    tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // AdjustTokenPrivileges reports success even when the privilege was not granted; only the last
    // error tells, so it is read straight after the call.
    return ::LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &tp.Privileges[0].Luid) &&
           ::AdjustTokenPrivileges(token, FALSE, &tp, 0, nullptr, nullptr) && ::GetLastError() == ERROR_SUCCESS;
}

bool PostToShell(WPARAM request)
{
    HWND taskbar = ::FindWindowW(TASKBAR_CLASS, nullptr);
    if (!taskbar)
        return false;
    // Registering the same string gives the same message number in both processes. True means the
    // request was queued, not that it was carried out.
    return ::PostMessageW(taskbar, ::RegisterWindowMessageW(SHELL_DEVICE_REQUEST_MESSAGE), request, 0) != FALSE;
}

}  // namespace

BOOL SHFullScreen(HWND hwnd, DWORD flags)
{
    HWND taskbar = ::FindWindowW(TASKBAR_CLASS, nullptr);
    if (!taskbar)
        return FALSE;
    // The shell keeps the taskbar hidden only while the window that asked for it is
    // in front, as the device does: the request goes to the stand-in shell.
    return ::PostMessageW(taskbar, ::RegisterWindowMessageW(SHELL_FULL_SCREEN_MESSAGE), flags,
                          reinterpret_cast<LPARAM>(hwnd));
}

HWND SHFindMenuBar(HWND hwnd)
{
    return hwnd ? static_cast<HWND>(::GetPropW(hwnd, MENU_BAR_PROPERTY)) : nullptr;
}

BOOL SHInitDialog(SHINITDLGINFO* info)
{
    if (!info || !(info->dwMask & SHIDIM_FLAGS) || !::IsWindow(info->hDlg))
        return FALSE;
    int width = ::GetSystemMetrics(SM_CXSCREEN);
    int height = ::GetSystemMetrics(SM_CYSCREEN);
    int bar = BarHeight();
    // The first matching flag wins. On a 320 pixel high screen with a bar of 24, the three cases
    // give heights of 320, 296 and 272, the last leaving room for the taskbar and a menu bar. With
    // no size flag the dialog stays as it is and the call still succeeds.
    if (info->dwFlags & SHIDIF_SIZEDLGFULLSCREEN)
        ::MoveWindow(info->hDlg, 0, 0, width, height, FALSE);
    else if (info->dwFlags & SHIDIF_FULLSCREENNOMENUBAR)
        ::MoveWindow(info->hDlg, 0, bar, width, height - bar, FALSE);
    else if (info->dwFlags & SHIDIF_SIZEDLG)
        ::MoveWindow(info->hDlg, 0, bar, width, height - 2 * bar, FALSE);
    return TRUE;
}

BOOL SHCreateMenuBar(SHMENUBARINFO* info)
{
    if (!info || !::IsWindow(info->hwndParent))
        return FALSE;
    // The menu may come from another module's resources, but the window class always belongs to
    // the running program.
    HINSTANCE instance = info->hInstRes ? info->hInstRes : ::GetModuleHandleW(nullptr);
    RegisterMenuBarClass(::GetModuleHandleW(nullptr));

    auto state = std::make_unique<MenuBarState>();
    state->owner = info->hwndParent;
    // If the menu cannot be loaded the bar is still created, only without buttons.
    if (const MenuHandle menu{::LoadMenuW(instance, MAKEINTRESOURCEW(info->nToolBarId))}) {
        int count = ::GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i) {
            wchar_t text[64] = L"";
            MENUITEMINFOW mii{sizeof(mii)};
            mii.fMask = MIIM_ID | MIIM_STRING;
            mii.dwTypeData = text;
            // The call overwrites cch with the text's length, so the structure is set up anew for
            // each item. Longer texts are cut to fit the buffer.
            mii.cch = 63;
            if (::GetMenuItemInfoW(menu, i, TRUE, &mii))
                state->buttons.push_back(MenuButton{text, mii.wID, RECT{}});
        }
    }

    int width = ::GetSystemMetrics(SM_CXSCREEN);
    int height = ::GetSystemMetrics(SM_CYSCREEN);
    int bar = BarHeight();
    HWND hwnd = ::CreateWindowExW(WS_EX_NOACTIVATE, MENU_BAR_CLASS, L"", WS_POPUP | WS_VISIBLE, 0, height - bar,
                                  width, bar, info->hwndParent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        return FALSE;
    // The window is already visible but had no state until now, so a paint that came earlier drew
    // no buttons; the invalidation below brings one that does. Ownership passes to the window with
    // release(); on the failed creation above, the unique_ptr still frees the state.
    LayOutButtons(hwnd, *state);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.release()));
    ::SetPropW(info->hwndParent, MENU_BAR_PROPERTY, hwnd);
    ::InvalidateRect(hwnd, nullptr, FALSE);
    info->hwndMB = hwnd;
    return TRUE;
}

void SHShellOrdinal21(HWND, int)
{
}

void PlatformRequestSuspend()
{
    if (PostToShell(SHELL_REQUEST_SUSPEND))
        return;
    ::SetSuspendState(FALSE, FALSE, FALSE);
}

void PlatformRequestRestart()
{
    if (PostToShell(SHELL_REQUEST_RESTART))
        return;
    // ExitWindowsEx needs this privilege, which a process token normally holds disabled.
    EnableShutdownPrivilege();
    ::ExitWindowsEx(EWX_REBOOT, SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_FLAG_PLANNED);
}
