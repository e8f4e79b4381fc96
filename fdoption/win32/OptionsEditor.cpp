// The exception page: the list, the record being edited and the title the task
// switcher hands over.
#include "fdoption/win32/OptionsWindow.h"

#include <algorithm>

namespace {

bool IsChecked(HWND window, int id)
{
    return ::IsDlgButtonChecked(window, id) == BST_CHECKED;
}

std::wstring ControlText(HWND control)
{
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(control, &text[0], static_cast<int>(text.size()))));
    return text;
}

}  // namespace

void COptionsWindow::TakeTaskFromSwitcher()
{
    // Inside a question's loop the title stays in the registry until the
    // question is answered; the answer might otherwise close the window over it.
    if (m_questions > 0) {
        m_titleWaiting = true;
        return;
    }
    m_titleWaiting = false;
    const std::wstring title = TakeTaskIgnoreTitle(m_store);
    if (title.empty())
        return;
    KeepListedTitle();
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
    m_renameRefused = false;
    HWND edit = Item(IDC_EXCEPT_TITLE);
    // A longer title read from the file shows whole; what is typed is cut to what the switcher compares.
    const std::size_t limit = std::max(SWITCHER_TITLE_MAX, entry ? entry->title.size() : 0);
    ::SendMessageW(edit, EM_LIMITTEXT, limit, 0);
    ::SetWindowTextW(edit, entry ? entry->title.c_str() : L"");
    ::SendMessageW(edit, EM_LIMITTEXT, SWITCHER_TITLE_MAX, 0);
    ::CheckDlgButton(m_hWnd, IDC_EXCEPT_HIDE, entry && entry->hide ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_EXCEPT_MINIMISE, entry && entry->minimise ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_EXCEPT_KEEP, entry && entry->keep ? BST_CHECKED : BST_UNCHECKED);
    m_loadingEditor = false;
    for (int id : {IDC_EXCEPT_TITLE, IDC_EXCEPT_HIDE, IDC_EXCEPT_MINIMISE, IDC_EXCEPT_KEEP, IDC_EXCEPT_REMOVE})
        ::EnableWindow(Item(id), entry != nullptr);
    BeginTitleEdit();
}

void COptionsWindow::BeginTitleEdit()
{
    const ExceptionEntry* entry = m_model.Selected();
    m_titleBeforeEdit = entry ? entry->title : std::wstring();
    m_modifiedBeforeEdit = m_model.Modified();
}

void COptionsWindow::KeepListedTitle()
{
    if (!m_renameRefused)
        return;
    m_renameRefused = false;
    if (!m_model.Selected())
        return;
    const std::wstring typed = ControlText(Item(IDC_EXCEPT_TITLE));
    // Typing on the way to the refused title renamed the record step by step; all of it goes.
    m_model.SetSelectedTitle(m_titleBeforeEdit);
    if (!m_modifiedBeforeEdit)
        m_model.MarkSaved();
    RefreshLine(m_model.Selection());
    m_loadingEditor = true;
    ::SetWindowTextW(Item(IDC_EXCEPT_TITLE), m_titleBeforeEdit.c_str());
    m_loadingEditor = false;
    // Said once the current message is done: this runs as the field loses the focus.
    m_pendingWarning =
        L"\"" + typed + L"\" is in the list already. This record keeps its title \"" + m_titleBeforeEdit + L"\".";
    m_offerReread = false;
    PostMessage(WM_OPTIONS_WARN);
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
            KeepListedTitle();
            m_model.Select(line);
            LoadEditor();
        }
        break;
    case IDC_EXCEPT_TITLE:
        if (code == EN_CHANGE && !m_loadingEditor) {
            // A title another record has is refused, as Add refuses it; typing may pass through one on its way.
            m_renameRefused = !m_model.SetSelectedTitle(ControlText(Item(IDC_EXCEPT_TITLE)));
            if (!m_renameRefused)
                RefreshLine(m_model.Selection());
        } else if (code == EN_SETFOCUS) {
            BeginTitleEdit();
        } else if (code == EN_KILLFOCUS) {
            KeepListedTitle();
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
        KeepListedTitle();
        m_model.AddOrSelect(L"");
        RefreshList();
        LoadEditor();
        ::SetFocus(Item(IDC_EXCEPT_TITLE));
        break;
    case IDC_EXCEPT_REMOVE:
        m_renameRefused = false;
        m_model.RemoveSelected();
        RefreshList();
        LoadEditor();
        break;
    }
}
