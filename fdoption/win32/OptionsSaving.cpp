// Loading and saving the exception list and the settings, and the questions
// around them: what a load found wrong, a list another program saved meanwhile,
// and the changes left when the window closes.
#include "fdoption/win32/OptionsWindow.h"

#include <utility>

#include "fdoption/core/ExceptMerge.h"

int COptionsWindow::Ask(const std::wstring& text, UINT type)
{
    ++m_questions;
    const int answer = ::MessageBoxW(m_hWnd, text.c_str(), OPTIONS_WINDOW_TITLE, type);
    --m_questions;
    // A title handed over meanwhile is taken once this message is done.
    if (m_questions == 0 && m_titleWaiting)
        PostMessage(WM_OPTIONS_TAKE_TASK);
    return answer;
}

void COptionsWindow::LoadExceptions()
{
    ExceptLoad load = m_document.Load();
    m_model.Reset(std::move(load.entries));
    RefreshList();
    LoadEditor();
    // Told as soon as the window shows, before any save can replace what is left of the file.
    m_pendingWarning = std::move(load.warning);
    m_offerReread = load.state == ExceptLoadState::Unreadable;
    if (!m_pendingWarning.empty())
        PostMessage(WM_OPTIONS_WARN);
}

void COptionsWindow::ShowPendingWarning()
{
    std::wstring warning = std::exchange(m_pendingWarning, std::wstring());
    if (warning.empty())
        return;
    if (!std::exchange(m_offerReread, false)) {
        Ask(warning, MB_OK | MB_ICONWARNING);
        return;
    }
    // Another program may hold the file only for a moment: the user can try again.
    while (Ask(warning + L"\n\nRead it again?", MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY) {
        ExceptLoad load = m_document.Load();
        if (load.state == ExceptLoadState::Unreadable) {
            warning = std::move(load.warning);
            continue;
        }
        // A title handed over before the file could be read stays, beside the file's records.
        const bool edited = m_model.Modified();
        std::vector<ExceptionEntry> entries = edited ? MergeExceptLists({}, m_model.EntriesToSave(), load.entries)
                                                     : std::move(load.entries);
        m_model.ResetKeepingSelection(std::move(entries));
        if (edited)
            m_model.MarkModified();
        RefreshList();
        LoadEditor();
        if (!load.warning.empty())
            Ask(load.warning, MB_OK | MB_ICONWARNING);
        return;
    }
}

bool COptionsWindow::SaveList()
{
    std::vector<ExceptionEntry> entries = m_model.EntriesToSave();
    const ExceptDiskCheck check = m_document.Check();
    if (check.state == ExceptDiskState::Unreadable) {
        Ask(check.error + L"\nNothing was saved; your changes are still here.", MB_OK | MB_ICONERROR);
        return false;
    }
    bool joined = false;
    if (check.state == ExceptDiskState::Changed) {
        const int answer = Ask(L"Another program saved Except.data after it was opened here; it now holds " +
                                   std::to_wstring(check.entries.size()) +
                                   L" records.\n\nYes: keep its changes and add yours.\nNo: replace it with the list "
                                   L"shown here.\nCancel: save nothing.",
                               MB_YESNOCANCEL | MB_ICONWARNING);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDYES) {
            entries = MergeExceptLists(m_document.Base(), entries, check.entries);
            joined = true;
        }
    }
    const ExceptSave save = m_document.Save(entries);
    if (!save.ok) {
        Ask(save.error + L"\nThe previous exception list is unchanged; your changes are still here.",
            MB_OK | MB_ICONERROR);
        return false;
    }
    if (joined) {
        // The list shows what the file now holds.
        m_model.ResetKeepingSelection(std::move(entries));
        RefreshList();
        LoadEditor();
    } else {
        m_model.MarkSaved();
    }
    return true;
}

bool COptionsWindow::Save()
{
    KeepListedTitle();
    // Only what was edited is written: a list that was never read stays as the file has it.
    if (m_model.Modified() && !SaveList())
        return false;

    ReadSettingsFromControls();
    if (!SaveOptionSettings(m_store, m_settings, m_loadedSettings)) {
        Ask(L"The panel settings could not be saved (" + m_store.GetLastErrorText() + L").", MB_OK | MB_ICONERROR);
        return false;
    }
    m_loadedSettings = m_settings;
    ::MessageBeep(MB_OK);
    return true;
}

bool COptionsWindow::ConfirmClose()
{
    KeepListedTitle();
    ReadSettingsFromControls();
    if (!m_model.Modified() && m_settings == m_loadedSettings)
        return true;
    const int answer = Ask(L"Save the changes?", MB_YESNOCANCEL | MB_ICONQUESTION);
    const bool close = answer == IDNO || (answer == IDYES && Save());
    if (!m_titleWaiting)
        return close;
    // A title arrived while the question was open: the window stays to show it,
    // without the changes the user chose to drop.
    if (answer == IDNO)
        DiscardChanges();
    return false;
}

void COptionsWindow::DiscardChanges()
{
    LoadExceptions();
    m_loadedSettings = LoadOptionSettings(m_store);
    m_settings = m_loadedSettings;
    ShowSettings();
}
