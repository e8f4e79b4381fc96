// Loading and saving the exception list and the settings, and the question
// about the changes left when the window closes.
#include "fdoption/win32/OptionsWindow.h"

#include <utility>

#include "fdoption/win32/Win32ExceptFiles.h"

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
        PostMessage(WM_OPTIONS_WARN);
}

void COptionsWindow::ShowPendingWarning()
{
    if (!m_pendingWarning.empty())
        Message(std::exchange(m_pendingWarning, std::wstring()), MB_OK | MB_ICONWARNING);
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
    ::MessageBeep(MB_OK);
    return true;
}

bool COptionsWindow::ConfirmClose()
{
    ReadSettingsFromControls();
    if (!m_model.Modified() && m_settings == m_loadedSettings)
        return true;
    const int answer = ::MessageBoxW(m_hWnd, L"Save the changes?", OPTIONS_WINDOW_TITLE, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    return answer == IDNO || Save();
}

void COptionsWindow::Message(const std::wstring& text, UINT type) const
{
    ::MessageBoxW(m_hWnd, text.c_str(), OPTIONS_WINDOW_TITLE, type);
}
