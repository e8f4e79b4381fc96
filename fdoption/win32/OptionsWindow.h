#pragma once
// The options window: the exception list on one tab, the panel settings and
// taskbar gestures on the other, Save and Close below. The editing itself is
// ExceptionListModel's and the file's ExceptDocument's; this class only moves
// values between them and the controls. Its members are defined by concern:
// OptionsWindow.cpp (messages), OptionsControls.cpp (creating the controls),
// OptionsPlacement.cpp (layout and redraw), OptionsPages.cpp (the pages and the
// panel settings), OptionsEditor.cpp (the exception list editor) and
// OptionsSaving.cpp (loading, saving and the questions around them).
#include <windows.h>

#include <string>

#include "base/win32/Handles.h"
#include "fdoption/core/ExceptStore.h"
#include "fdoption/core/ExceptionListModel.h"
#include "fdoption/core/OptionSettings.h"
#include "fdoption/win32/OptionsIds.h"
#include "fdoption/win32/ScaledControls.h"
#include "fdoption/win32/Win32ExceptFiles.h"
#include "kit/core/RegistryStore.h"
#include "kit/win32/Framework.h"

class COptionsWindow : public CWnd {
public:
    COptionsWindow(CRegistryStore& store, std::wstring exceptPath);

    BOOL Create(int cmdShow);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    int OnCreate(CREATESTRUCTW* cs) override;
    void OnClose() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnSettingChange(UINT flag, const wchar_t* section) override;
    void OnDisplayChange(int bitsPerPixel, int width, int height) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Posted to itself: say what a load found wrong once the window shows.
    static constexpr UINT WM_OPTIONS_WARN = WM_APP + 2;
    static constexpr int PAGE_EXCEPTIONS = 0;
    static constexpr int PAGE_PANEL = 1;

    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }

    // OptionsControls.cpp
    void CreateControls();
    HWND AddControl(const wchar_t* cls, const wchar_t* text, DWORD style, int id, DWORD exStyle = 0);
    // The font and the drawn parts of check boxes and drop-down lists follow the scale.
    void ApplyScale();

    // OptionsPlacement.cpp
    static int CurrentScreenScale();
    // Full screen below the taskbar, as a Pocket PC dialog is.
    static RECT ScreenBelowTaskbar(int scale);
    void FitToScreen();
    void Layout();
    void RedrawAll();

    // OptionsPages.cpp
    void ShowPage(int page);
    void ShowSettings();
    void ReadSettingsFromControls();

    // OptionsEditor.cpp
    void OnEditorCommand(int id, int code);
    void TakeTaskFromSwitcher();
    void RefreshList();
    void RefreshLine(int index);
    void LoadEditor();
    void BeginTitleEdit();
    // A rename the list refused: the record gets back the title it had when its
    // editing began, the editor shows it again, and says why.
    void KeepListedTitle();

    // OptionsSaving.cpp
    void LoadExceptions();
    void ShowPendingWarning();
    // False when nothing or not everything was saved.
    bool Save();
    bool SaveList();
    // True when the window may close.
    bool ConfirmClose();
    void DiscardChanges();
    // A question or a message, with the handed-over title kept waiting until it is answered.
    int Ask(const std::wstring& text, UINT type);

    CRegistryStore& m_store;
    CWin32ExceptFiles m_files;
    ExceptDocument m_document;
    int m_scale = 1;
    GdiFont m_font;
    CScaledCheckBoxes m_checkBoxes;
    CComboArrows m_comboArrows;

    ExceptionListModel m_model;
    OptionSettings m_loadedSettings;
    OptionSettings m_settings;
    bool m_loadingEditor = false;
    std::wstring m_pendingWarning;
    // The file could not be read: the warning offers to read it again.
    bool m_offerReread = false;
    // The Title field holds a title another record has: the record kept its own.
    bool m_renameRefused = false;
    // The record's title when its editing began, for a rename that is refused.
    std::wstring m_titleBeforeEdit;
    bool m_modifiedBeforeEdit = false;
    // Questions open now; a title handed over meanwhile waits in the registry.
    int m_questions = 0;
    bool m_titleWaiting = false;
};
