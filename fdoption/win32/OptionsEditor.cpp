// The exception page: the list, the record being edited and the title the task
// switcher hands over.
#include "fdoption/win32/OptionsWindow.h"

namespace {

bool IsChecked(HWND window, int id)
{
    return ::IsDlgButtonChecked(window, id) == BST_CHECKED;
}

}  // namespace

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
    if (::IsWindowVisible(m_hWnd))
        ::SetFocus(Item(IDC_EXCEPT_HIDE));
}

void COptionsWindow::RefreshList()
{
    HWND list = Item(IDC_EXCEPT_LIST);
    ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const ExceptionEntry& entry : m_model.Entries())
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ExceptionLineText(entry).c_str()));
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(m_model.Selection()), 0);
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list, nullptr, TRUE);
}

void COptionsWindow::RefreshLine(int index)
{
    if (index < 0)
        return;
    HWND list = Item(IDC_EXCEPT_LIST);
    const std::wstring text = ExceptionLineText(m_model.Entries()[static_cast<std::size_t>(index)]);
    ::SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    ::SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void COptionsWindow::LoadEditor()
{
    const ExceptionEntry* entry = m_model.Selected();
    m_loadingEditor = true;
    ::SetDlgItemTextW(m_hWnd, IDC_EXCEPT_TITLE, entry ? entry->title.c_str() : L"");
    ::CheckDlgButton(m_hWnd, IDC_EXCEPT_HIDE, entry && entry->hide ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_EXCEPT_MINIMISE, entry && entry->minimise ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_EXCEPT_KEEP, entry && entry->keep ? BST_CHECKED : BST_UNCHECKED);
    m_loadingEditor = false;
    for (int id : {IDC_EXCEPT_TITLE, IDC_EXCEPT_HIDE, IDC_EXCEPT_MINIMISE, IDC_EXCEPT_KEEP, IDC_EXCEPT_REMOVE})
        ::EnableWindow(Item(id), entry != nullptr);
}

void COptionsWindow::OnEditorCommand(int id, int code)
{
    switch (id) {
    case IDC_EXCEPT_LIST:
        if (code == LBN_SELCHANGE) {
            const int line = static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_EXCEPT_LIST, LB_GETCURSEL, 0, 0));
            // A tap below the last line selects nothing; the record being edited stays open.
            if (line < 0) {
                ::SendDlgItemMessageW(m_hWnd, IDC_EXCEPT_LIST, LB_SETCURSEL, static_cast<WPARAM>(m_model.Selection()), 0);
                break;
            }
            m_model.Select(line);
            LoadEditor();
        }
        break;
    case IDC_EXCEPT_TITLE:
        if (code == EN_CHANGE && !m_loadingEditor) {
            const int length = ::GetWindowTextLengthW(Item(IDC_EXCEPT_TITLE));
            std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
            title.resize(static_cast<std::size_t>(::GetDlgItemTextW(m_hWnd, IDC_EXCEPT_TITLE, &title[0], length + 1)));
            m_model.SetSelectedTitle(title);
            RefreshLine(m_model.Selection());
        }
        break;
    case IDC_EXCEPT_HIDE:
    case IDC_EXCEPT_MINIMISE:
    case IDC_EXCEPT_KEEP:
        if (code == BN_CLICKED && !m_loadingEditor) {
            m_model.SetSelectedFlags(IsChecked(m_hWnd, IDC_EXCEPT_HIDE), IsChecked(m_hWnd, IDC_EXCEPT_MINIMISE),
                                     IsChecked(m_hWnd, IDC_EXCEPT_KEEP));
            RefreshLine(m_model.Selection());
        }
        break;
    case IDC_EXCEPT_ADD:
        m_model.AddOrSelect(L"");
        RefreshList();
        LoadEditor();
        ::SetFocus(Item(IDC_EXCEPT_TITLE));
        break;
    case IDC_EXCEPT_REMOVE:
        m_model.RemoveSelected();
        RefreshList();
        LoadEditor();
        break;
    }
}
