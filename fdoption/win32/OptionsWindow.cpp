/*
 * Routes the options window's messages to the members that build, place, fill and save its
 * controls. CreateEx runs OnCreate before it returns, so controls, exception list and settings are
 * in place before Create shows the window. Afterwards commands lead to Save, a posted close, a
 * gesture arrow's repaint or the list editor, and OnClose destroys the window only when
 * ConfirmClose agrees.
 */
#include "fdoption/win32/OptionsWindow.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <utility>

COptionsWindow::COptionsWindow(CRegistryStore& store, std::wstring exceptPath)
    : m_store(store), m_document(m_files, std::move(exceptPath))
{
}

BOOL COptionsWindow::Create(int cmdShow)
{
    HINSTANCE instance = AfxGetInstanceHandle();
    // Set before CreateEx, because the window rectangle is computed from it and OnCreate, with its
    // ApplyScale and Layout, runs inside that call.
    m_scale = CurrentScreenScale();
    if (!CreateEx(WS_EX_CONTROLPARENT, OPTIONS_WINDOW_CLASS, OPTIONS_WINDOW_TITLE, WS_POPUP | WS_CLIPCHILDREN,
                  ScreenBelowTaskbar(m_scale), nullptr, nullptr, ::GetSysColorBrush(COLOR_BTNFACE), 0,
                  ::LoadIconW(instance, MAKEINTRESOURCEW(1))))
        return FALSE;
    ShowWindow(cmdShow);
    UpdateWindow();
    // A model already modified here was changed while the window was being created, so the focus
    // goes straight to the selected record's first choice.
    if (m_model.Selected() && m_model.Modified())
        ::SetFocus(Item(IDC_EXCEPT_HIDE));
    return TRUE;
}

BOOL COptionsWindow::PreTranslateMessage(MSG* msg)
{
    // Tab, the arrow keys, Enter for Save and Escape for Close, as in a dialog.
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
        // While a question is open the window does not push itself forward over it.
        if (m_questions == 0)
            ::SetForegroundWindow(m_hWnd);
        return 0;
    case DM_GETDEFID:
        // What Enter presses wherever the focus is.
        return MAKELRESULT(IDC_OPTIONS_SAVE, DC_HASDEFID);
    case WM_CTLCOLORSTATIC:
        // Labels and check boxes lie on the tab's page, which a theme paints in the window colour.
        if (::IsAppThemed()) {
            ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        LRESULT result = 0;
        // The custom-draw answer has to be the window procedure's own return value, since the
        // control reads it from there.
        if (m_checkBoxes.OnNotify(header, &result))
            return result;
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
    ApplyScale();
    Layout();
    LoadExceptions();
    m_loadedSettings = LoadOptionSettings(m_store);
    // Both copies start equal; m_loadedSettings keeps the values as they were read.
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
    RedrawAll();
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
    const int code = HIWORD(wParam);
    switch (id) {
    case IDC_OPTIONS_SAVE:
        Save();
        return TRUE;
    case IDC_OPTIONS_CLOSE:
    case IDCANCEL:
        // Posted, so this handler has returned before OnClose can destroy the window.
        // IsDialogMessageW sends IDCANCEL for Escape.
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    if (id >= IDC_GESTURE_FIRST_COMBO && id < IDC_GESTURE_FIRST_COMBO + static_cast<int>(GESTURE_COUNT)) {
        if (code == CBN_DROPDOWN || code == CBN_CLOSEUP)
            m_comboArrows.Refresh(Item(id));
        return TRUE;
    }
    OnEditorCommand(id, code);
    return TRUE;
}
