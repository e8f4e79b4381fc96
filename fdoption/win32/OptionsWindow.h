#pragma once
// The options window: the exception list on one tab, the panel settings and
// taskbar gestures on the other, Save and Close below. The editing itself is
// ExceptionListModel's; this class only moves values between it and the
// controls. Its members are defined by concern: OptionsWindow.cpp (messages),
// OptionsControls.cpp (creating the controls), OptionsPlacement.cpp (layout),
// OptionsPages.cpp (the pages and the panel settings), OptionsEditor.cpp (the
// exception list editor) and OptionsSaving.cpp (loading, saving and closing).
#include <windows.h>

#include <string>

#include "base/win32/Handles.h"
#include "fdoption/core/ExceptionListModel.h"
#include "fdoption/core/OptionSettings.h"
#include "fdoption/win32/OptionsIds.h"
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

    // OptionsPlacement.cpp
    static int CurrentScreenScale();
    // Full screen below the taskbar, as a Pocket PC dialog is.
    static RECT ScreenBelowTaskbar(int scale);
    void FitToScreen();
    void Layout();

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

    // OptionsSaving.cpp
    void LoadExceptions();
    void ShowPendingWarning();
    // False when the user chose to stay.
    bool Save();
    bool ConfirmClose();
    void Message(const std::wstring& text, UINT type) const;

    CRegistryStore& m_store;
    std::wstring m_exceptPath;
    int m_scale = 1;
    GdiFont m_font;

    ExceptionListModel m_model;
    OptionSettings m_loadedSettings;
    OptionSettings m_settings;
    bool m_loadingEditor = false;
    std::wstring m_pendingWarning;
};
