#include "fdoption/win32/OptionsWindow.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <utility>

#include "base/ScreenScale.h"
#include "base/ShellContract.h"
#include "fdoption/core/OptionsLayout.h"
#include "fdoption/win32/Win32ExceptFiles.h"

namespace {

constexpr int FONT_HEIGHT = 13;
constexpr int PAGE_EXCEPTIONS = 0;
constexpr int PAGE_PANEL = 1;
constexpr UINT WM_OPTIONS_WARN = WM_APP + 2;

const int EXCEPTION_PAGE_IDS[] = {IDC_EXCEPT_LIST, IDC_EXCEPT_TITLE_LABEL, IDC_EXCEPT_TITLE, IDC_EXCEPT_HIDE,
                                  IDC_EXCEPT_MINIMISE, IDC_EXCEPT_KEEP, IDC_EXCEPT_ADD, IDC_EXCEPT_REMOVE};

int ScreenScale()
{
    return ScaleForScreenHeight(GetSystemMetrics(SM_CYSCREEN));
}

void Place(HWND control, const Rect& r)
{
    MoveWindow(control, r.left, r.top, r.Width(), r.Height(), FALSE);
}

bool IsChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

}  // namespace

COptionsWindow::COptionsWindow(HINSTANCE instance, CRegistryStore& store, std::wstring exceptPath)
    : m_instance(instance), m_store(store), m_exceptPath(std::move(exceptPath))
{
}

bool COptionsWindow::Create(int cmdShow)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = m_instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = OPTIONS_WINDOW_CLASS;
    wc.hIcon = LoadIconW(m_instance, MAKEINTRESOURCEW(1));
    if (!RegisterClassExW(&wc))
        return false;

    m_scale = ScreenScale();
    m_font.Reset(CreateFontW(-FONT_HEIGHT * m_scale, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"));
    // Full screen below the taskbar, as a Pocket PC dialog is.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int top = TASKBAR_BASE_HEIGHT * m_scale;
    const int height = GetSystemMetrics(SM_CYSCREEN) - top;
    m_hwnd = CreateWindowExW(WS_EX_CONTROLPARENT, OPTIONS_WINDOW_CLASS, OPTIONS_WINDOW_TITLE,
                             WS_POPUP | WS_CLIPCHILDREN, 0, top, width, height, nullptr, nullptr, m_instance, this);
    if (!m_hwnd)
        return false;
    ShowWindow(m_hwnd, cmdShow);
    UpdateWindow(m_hwnd);
    if (m_model.Selected() && m_model.Modified())
        SetFocus(GetDlgItem(m_hwnd, IDC_EXCEPT_HIDE));
    return true;
}

LRESULT CALLBACK COptionsWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<COptionsWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<COptionsWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->m_hwnd = nullptr;
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    return self->HandleMessage(msg, wParam, lParam);
}

LRESULT COptionsWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        CreateControls();
        Layout();
        LoadExceptions();
        m_loadedSettings = LoadOptionSettings(m_store);
        m_settings = m_loadedSettings;
        for (std::size_t i = 0; i < PANEL_SETTING_COUNT; ++i)
            CheckDlgButton(m_hwnd, IDC_PANEL_FIRST_CHECK + static_cast<int>(i),
                           m_settings.panelShown[i] ? BST_CHECKED : BST_UNCHECKED);
        for (std::size_t i = 0; i < GESTURE_COUNT; ++i) {
            HWND combo = GetDlgItem(m_hwnd, IDC_GESTURE_FIRST_COMBO + static_cast<int>(i));
            for (std::uint32_t code = 0; code < GESTURE_CODE_COUNT; ++code)
                SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GestureCodeMeaning(code).c_str()));
            // An unknown code stays selectable, so a save keeps it.
            const std::uint32_t current = m_settings.gestureCodes[i];
            if (current >= GESTURE_CODE_COUNT)
                SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GestureCodeMeaning(current).c_str()));
            SendMessageW(combo, CB_SETCURSEL, current < GESTURE_CODE_COUNT ? current : GESTURE_CODE_COUNT, 0);
        }
        TakeTaskFromSwitcher();
        return 0;
    case WM_OPTIONS_WARN:
        if (!m_pendingWarning.empty())
            Message(std::exchange(m_pendingWarning, std::wstring()), MB_OK | MB_ICONWARNING);
        return 0;
    case WM_OPTIONS_TAKE_TASK:
        TakeTaskFromSwitcher();
        SetForegroundWindow(m_hwnd);
        return 0;
    case WM_CTLCOLORSTATIC:
        // Labels and check boxes lie on the tab's page, which a theme paints in the window colour.
        if (IsAppThemed()) {
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == IDC_OPTIONS_TAB && header->code == TCN_SELCHANGE)
            ShowPage(static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
        return 0;
    }
    case WM_DISPLAYCHANGE:
    case WM_SETTINGCHANGE: {
        m_scale = ScreenScale();
        const int top = TASKBAR_BASE_HEIGHT * m_scale;
        MoveWindow(m_hwnd, 0, top, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) - top, TRUE);
        return 0;
    }
    case WM_SIZE:
        Layout();
        InvalidateRect(m_hwnd, nullptr, TRUE);
        return 0;
    case WM_CLOSE:
        if (ConfirmClose())
            DestroyWindow(m_hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(m_hwnd, msg, wParam, lParam);
}

HWND COptionsWindow::AddControl(const wchar_t* cls, const wchar_t* text, DWORD style, int id, DWORD exStyle)
{
    HWND control = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_hwnd,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    return control;
}

void COptionsWindow::CreateControls()
{
    HWND tab = AddControl(WC_TABCONTROLW, L"", WS_CLIPSIBLINGS | WS_TABSTOP | TCS_FOCUSONBUTTONDOWN, IDC_OPTIONS_TAB);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"Exceptions");
    SendMessageW(tab, TCM_INSERTITEMW, PAGE_EXCEPTIONS, reinterpret_cast<LPARAM>(&item));
    item.pszText = const_cast<wchar_t*>(L"Panel");
    SendMessageW(tab, TCM_INSERTITEMW, PAGE_PANEL, reinterpret_cast<LPARAM>(&item));

    // Controls are siblings of the tab control and created after it, so they lie above it.
    AddControl(L"LISTBOX", L"", WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, IDC_EXCEPT_LIST,
               WS_EX_CLIENTEDGE);
    AddControl(L"STATIC", L"Title", SS_LEFT, IDC_EXCEPT_TITLE_LABEL);
    HWND edit = AddControl(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, IDC_EXCEPT_TITLE, WS_EX_CLIENTEDGE);
    SendMessageW(edit, EM_LIMITTEXT, EXCEPT_TITLE_MAX, 0);
    AddControl(L"BUTTON", L"Hide", WS_TABSTOP | BS_AUTOCHECKBOX, IDC_EXCEPT_HIDE);
    AddControl(L"BUTTON", L"Minimize", WS_TABSTOP | BS_AUTOCHECKBOX, IDC_EXCEPT_MINIMISE);
    AddControl(L"BUTTON", L"Keep", WS_TABSTOP | BS_AUTOCHECKBOX, IDC_EXCEPT_KEEP);
    AddControl(L"BUTTON", L"Add", WS_TABSTOP | BS_PUSHBUTTON, IDC_EXCEPT_ADD);
    AddControl(L"BUTTON", L"Remove", WS_TABSTOP | BS_PUSHBUTTON, IDC_EXCEPT_REMOVE);

    AddControl(L"STATIC", L"The panel shows:", SS_LEFT, IDC_PANEL_LABEL);
    static const wchar_t* const PANEL_LABELS[PANEL_SETTING_COUNT] = {L"Close", L"Minimize", L"Close All But Active",
                                                                      L"Close All", L"Today"};
    for (std::size_t i = 0; i < PANEL_SETTING_COUNT; ++i)
        AddControl(L"BUTTON", PANEL_LABELS[i], WS_TABSTOP | BS_AUTOCHECKBOX,
                   IDC_PANEL_FIRST_CHECK + static_cast<int>(i));
    AddControl(L"STATIC", L"Taskbar corner:", SS_LEFT, IDC_GESTURE_LABEL);
    for (std::size_t i = 0; i < GESTURE_COUNT; ++i) {
        AddControl(L"STATIC", GESTURES[i].label, SS_LEFT, IDC_GESTURE_FIRST_NAME + static_cast<int>(i));
        AddControl(L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                   IDC_GESTURE_FIRST_COMBO + static_cast<int>(i));
    }

    AddControl(L"BUTTON", L"Save", WS_TABSTOP | BS_DEFPUSHBUTTON, IDC_OPTIONS_SAVE);
    AddControl(L"BUTTON", L"Close", WS_TABSTOP | BS_PUSHBUTTON, IDC_OPTIONS_CLOSE);
    ShowPage(PAGE_EXCEPTIONS);
}

void COptionsWindow::Layout()
{
    RECT client{};
    GetClientRect(m_hwnd, &client);
    const OptionsFrameLayout frame = ComputeOptionsFrame(client.right, client.bottom, m_scale);
    HWND tab = GetDlgItem(m_hwnd, IDC_OPTIONS_TAB);
    Place(tab, frame.tab);
    Place(GetDlgItem(m_hwnd, IDC_OPTIONS_SAVE), frame.save);
    Place(GetDlgItem(m_hwnd, IDC_OPTIONS_CLOSE), frame.close);

    RECT display{frame.tab.left, frame.tab.top, frame.tab.right, frame.tab.bottom};
    SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    Rect page;
    page.left = display.left;
    page.top = display.top;
    page.right = display.right;
    page.bottom = display.bottom;

    const ExceptionPageLayout ex = ComputeExceptionPage(page, m_scale);
    Place(GetDlgItem(m_hwnd, IDC_EXCEPT_LIST), ex.list);
    Place(GetDlgItem(m_hwnd, IDC_EXCEPT_TITLE_LABEL), ex.titleLabel);
    Place(GetDlgItem(m_hwnd, IDC_EXCEPT_TITLE), ex.titleEdit);
    Place(GetDlgItem(m_hwnd, IDC_EXCEPT_HIDE), ex.flags[0]);
    Place(GetDlgItem(m_hwnd, IDC_EXCEPT_MINIMISE), ex.flags[1]);
    Place(GetDlgItem(m_hwnd, IDC_EXCEPT_KEEP), ex.flags[2]);
    Place(GetDlgItem(m_hwnd, IDC_EXCEPT_ADD), ex.add);
    Place(GetDlgItem(m_hwnd, IDC_EXCEPT_REMOVE), ex.remove);

    const PanelPageLayout panel = ComputePanelPage(page, m_scale);
    Place(GetDlgItem(m_hwnd, IDC_PANEL_LABEL), panel.panelLabel);
    for (std::size_t i = 0; i < PANEL_SETTING_COUNT; ++i)
        Place(GetDlgItem(m_hwnd, IDC_PANEL_FIRST_CHECK + static_cast<int>(i)), panel.panelChecks[i]);
    Place(GetDlgItem(m_hwnd, IDC_GESTURE_LABEL), panel.gestureLabel);
    for (std::size_t i = 0; i < GESTURE_COUNT; ++i) {
        Place(GetDlgItem(m_hwnd, IDC_GESTURE_FIRST_NAME + static_cast<int>(i)), panel.gestureNames[i]);
        Rect combo = panel.gestureCombos[i];
        combo.bottom = combo.top + OPTIONS_COMBO_DROP_HEIGHT * m_scale;  // the open list's height
        Place(GetDlgItem(m_hwnd, IDC_GESTURE_FIRST_COMBO + static_cast<int>(i)), combo);
    }
}

void COptionsWindow::ShowPage(int page)
{
    const int exceptionShow = page == PAGE_EXCEPTIONS ? SW_SHOW : SW_HIDE;
    const int panelShow = page == PAGE_PANEL ? SW_SHOW : SW_HIDE;
    for (int id : EXCEPTION_PAGE_IDS)
        ShowWindow(GetDlgItem(m_hwnd, id), exceptionShow);
    ShowWindow(GetDlgItem(m_hwnd, IDC_PANEL_LABEL), panelShow);
    for (std::size_t i = 0; i < PANEL_SETTING_COUNT; ++i)
        ShowWindow(GetDlgItem(m_hwnd, IDC_PANEL_FIRST_CHECK + static_cast<int>(i)), panelShow);
    ShowWindow(GetDlgItem(m_hwnd, IDC_GESTURE_LABEL), panelShow);
    for (std::size_t i = 0; i < GESTURE_COUNT; ++i) {
        ShowWindow(GetDlgItem(m_hwnd, IDC_GESTURE_FIRST_NAME + static_cast<int>(i)), panelShow);
        ShowWindow(GetDlgItem(m_hwnd, IDC_GESTURE_FIRST_COMBO + static_cast<int>(i)), panelShow);
    }
    HWND tab = GetDlgItem(m_hwnd, IDC_OPTIONS_TAB);
    if (SendMessageW(tab, TCM_GETCURSEL, 0, 0) != page)
        SendMessageW(tab, TCM_SETCURSEL, page, 0);
}

void COptionsWindow::LoadExceptions()
{
    CWin32ExceptFiles files;
    ExceptLoad load = LoadExceptFile(files, m_exceptPath);
    m_model.Reset(std::move(load.entries));
    RefreshList();
    LoadEditor();
    // Told as soon as the window shows, before any save can replace what is left of the file.
    m_pendingWarning = std::move(load.warning);
    if (!m_pendingWarning.empty())
        PostMessageW(m_hwnd, WM_OPTIONS_WARN, 0, 0);
}

void COptionsWindow::TakeTaskFromSwitcher()
{
    const std::wstring title = TakeTaskIgnoreTitle(m_store);
    if (title.empty())
        return;
    m_model.AddOrSelect(title);
    ShowPage(PAGE_EXCEPTIONS);
    RefreshList();
    LoadEditor();
    // Focus moves only in a shown window: earlier it would activate the window halfway through its creation.
    if (IsWindowVisible(m_hwnd))
        SetFocus(GetDlgItem(m_hwnd, IDC_EXCEPT_HIDE));
}

void COptionsWindow::RefreshList()
{
    HWND list = GetDlgItem(m_hwnd, IDC_EXCEPT_LIST);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const ExceptionEntry& entry : m_model.Entries())
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ExceptionLineText(entry).c_str()));
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(m_model.Selection()), 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void COptionsWindow::RefreshLine(int index)
{
    if (index < 0)
        return;
    HWND list = GetDlgItem(m_hwnd, IDC_EXCEPT_LIST);
    const std::wstring text = ExceptionLineText(m_model.Entries()[static_cast<std::size_t>(index)]);
    SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void COptionsWindow::LoadEditor()
{
    const ExceptionEntry* entry = m_model.Selected();
    m_loadingEditor = true;
    SetDlgItemTextW(m_hwnd, IDC_EXCEPT_TITLE, entry ? entry->title.c_str() : L"");
    CheckDlgButton(m_hwnd, IDC_EXCEPT_HIDE, entry && entry->hide ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hwnd, IDC_EXCEPT_MINIMISE, entry && entry->minimise ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hwnd, IDC_EXCEPT_KEEP, entry && entry->keep ? BST_CHECKED : BST_UNCHECKED);
    m_loadingEditor = false;
    for (int id : {IDC_EXCEPT_TITLE, IDC_EXCEPT_HIDE, IDC_EXCEPT_MINIMISE, IDC_EXCEPT_KEEP, IDC_EXCEPT_REMOVE})
        EnableWindow(GetDlgItem(m_hwnd, id), entry != nullptr);
}

void COptionsWindow::OnCommand(int id, int code)
{
    switch (id) {
    case IDC_EXCEPT_LIST:
        if (code == LBN_SELCHANGE) {
            const int line = static_cast<int>(SendDlgItemMessageW(m_hwnd, IDC_EXCEPT_LIST, LB_GETCURSEL, 0, 0));
            // A tap below the last line selects nothing; the record being edited stays open.
            if (line < 0) {
                SendDlgItemMessageW(m_hwnd, IDC_EXCEPT_LIST, LB_SETCURSEL, static_cast<WPARAM>(m_model.Selection()), 0);
                break;
            }
            m_model.Select(line);
            LoadEditor();
        }
        break;
    case IDC_EXCEPT_TITLE:
        if (code == EN_CHANGE && !m_loadingEditor) {
            const int length = GetWindowTextLengthW(GetDlgItem(m_hwnd, IDC_EXCEPT_TITLE));
            std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
            title.resize(static_cast<std::size_t>(GetDlgItemTextW(m_hwnd, IDC_EXCEPT_TITLE, &title[0], length + 1)));
            m_model.SetSelectedTitle(title);
            RefreshLine(m_model.Selection());
        }
        break;
    case IDC_EXCEPT_HIDE:
    case IDC_EXCEPT_MINIMISE:
    case IDC_EXCEPT_KEEP:
        if (code == BN_CLICKED && !m_loadingEditor) {
            m_model.SetSelectedFlags(IsChecked(m_hwnd, IDC_EXCEPT_HIDE), IsChecked(m_hwnd, IDC_EXCEPT_MINIMISE),
                                     IsChecked(m_hwnd, IDC_EXCEPT_KEEP));
            RefreshLine(m_model.Selection());
        }
        break;
    case IDC_EXCEPT_ADD:
        m_model.AddOrSelect(L"");
        RefreshList();
        LoadEditor();
        SetFocus(GetDlgItem(m_hwnd, IDC_EXCEPT_TITLE));
        break;
    case IDC_EXCEPT_REMOVE:
        m_model.RemoveSelected();
        RefreshList();
        LoadEditor();
        break;
    case IDC_OPTIONS_SAVE:
        Save();
        break;
    case IDC_OPTIONS_CLOSE:
    case IDCANCEL:
        PostMessageW(m_hwnd, WM_CLOSE, 0, 0);
        break;
    }
}

void COptionsWindow::ReadSettingsFromControls()
{
    for (std::size_t i = 0; i < PANEL_SETTING_COUNT; ++i)
        m_settings.panelShown[i] = IsChecked(m_hwnd, IDC_PANEL_FIRST_CHECK + static_cast<int>(i));
    for (std::size_t i = 0; i < GESTURE_COUNT; ++i) {
        const LRESULT choice =
            SendDlgItemMessageW(m_hwnd, IDC_GESTURE_FIRST_COMBO + static_cast<int>(i), CB_GETCURSEL, 0, 0);
        if (choice >= 0 && choice < static_cast<LRESULT>(GESTURE_CODE_COUNT))
            m_settings.gestureCodes[i] = static_cast<std::uint32_t>(choice);
        else
            m_settings.gestureCodes[i] = m_loadedSettings.gestureCodes[i];
    }
}

bool COptionsWindow::Save()
{
    CWin32ExceptFiles files;
    const ExceptSave save = SaveExceptFile(files, m_exceptPath, m_model.EntriesToSave());
    if (!save.ok) {
        Message(save.error + L"\nThe previous exception list is unchanged; your changes are still here.",
                MB_OK | MB_ICONERROR);
        return false;
    }
    m_model.MarkSaved();

    ReadSettingsFromControls();
    if (!SaveOptionSettings(m_store, m_settings, m_loadedSettings)) {
        Message(L"The panel settings could not be saved (" + m_store.GetLastErrorText() + L").", MB_OK | MB_ICONERROR);
        return false;
    }
    m_loadedSettings = m_settings;
    MessageBeep(MB_OK);
    return true;
}

bool COptionsWindow::ConfirmClose()
{
    ReadSettingsFromControls();
    if (!m_model.Modified() && m_settings == m_loadedSettings)
        return true;
    const int answer = MessageBoxW(m_hwnd, L"Save the changes?", OPTIONS_WINDOW_TITLE, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    return answer == IDNO || Save();
}

void COptionsWindow::Message(const std::wstring& text, UINT type) const
{
    MessageBoxW(m_hwnd, text.c_str(), OPTIONS_WINDOW_TITLE, type);
}
