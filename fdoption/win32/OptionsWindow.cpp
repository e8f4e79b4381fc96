#include "fdoption/win32/OptionsWindow.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <utility>

COptionsWindow::COptionsWindow(CRegistryStore& store, std::wstring exceptPath)
    : m_store(store), m_exceptPath(std::move(exceptPath))
{
}

BOOL COptionsWindow::Create(int cmdShow)
{
    HINSTANCE instance = AfxGetInstanceHandle();
    m_scale = CurrentScreenScale();
    if (!CreateEx(WS_EX_CONTROLPARENT, OPTIONS_WINDOW_CLASS, OPTIONS_WINDOW_TITLE, WS_POPUP | WS_CLIPCHILDREN,
                  ScreenBelowTaskbar(m_scale), nullptr, nullptr, ::GetSysColorBrush(COLOR_BTNFACE), 0,
                  ::LoadIconW(instance, MAKEINTRESOURCEW(1))))
        return FALSE;
    ShowWindow(cmdShow);
    UpdateWindow();
    if (m_model.Selected() && m_model.Modified())
        ::SetFocus(Item(IDC_EXCEPT_HIDE));
    return TRUE;
}

BOOL COptionsWindow::PreTranslateMessage(MSG* msg)
{
    // Tab, the arrow keys and Escape for Close, as in a dialog.
    return ::IsDialogMessageW(m_hWnd, msg);
}

LRESULT COptionsWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_OPTIONS_WARN:
        ShowPendingWarning();
        return 0;
    case WM_OPTIONS_TAKE_TASK:
        TakeTaskFromSwitcher();
        ::SetForegroundWindow(m_hWnd);
        return 0;
    case WM_CTLCOLORSTATIC:
        // Labels and check boxes lie on the tab's page, which a theme paints in the window colour.
        if (::IsAppThemed()) {
            ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == IDC_OPTIONS_TAB && header->code == TCN_SELCHANGE)
            ShowPage(static_cast<int>(::SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
        return 0;
    }
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

int COptionsWindow::OnCreate(CREATESTRUCTW*)
{
    CreateControls();
    Layout();
    LoadExceptions();
    m_loadedSettings = LoadOptionSettings(m_store);
    m_settings = m_loadedSettings;
    ShowSettings();
    TakeTaskFromSwitcher();
    return 0;
}

void COptionsWindow::OnClose()
{
    if (ConfirmClose())
        DestroyWindow();
}

void COptionsWindow::OnSize(UINT, int, int)
{
    Layout();
    Invalidate(TRUE);
}

void COptionsWindow::OnSettingChange(UINT, const wchar_t*)
{
    FitToScreen();
}

void COptionsWindow::OnDisplayChange(int, int, int)
{
    FitToScreen();
}

BOOL COptionsWindow::OnCommand(WPARAM wParam, LPARAM)
{
    const int id = LOWORD(wParam);
    switch (id) {
    case IDC_OPTIONS_SAVE:
        Save();
        return TRUE;
    case IDC_OPTIONS_CLOSE:
    case IDCANCEL:
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    OnEditorCommand(id, HIWORD(wParam));
    return TRUE;
}
