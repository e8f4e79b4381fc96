#pragma once
// The options window: the exception list on one tab, the panel settings and
// taskbar gestures on the other, Save and Close below. The editing itself is
// ExceptionListModel's; this class only moves values between it and the controls.
#include <windows.h>

#include <array>
#include <string>

#include "base/win32/Handles.h"
#include "fdoption/core/ExceptionListModel.h"
#include "fdoption/core/OptionSettings.h"
#include "fdoption/win32/OptionsIds.h"
#include "kit/core/RegistryStore.h"

class COptionsWindow {
public:
    COptionsWindow(HINSTANCE instance, CRegistryStore& store, std::wstring exceptPath);
    COptionsWindow(const COptionsWindow&) = delete;
    COptionsWindow& operator=(const COptionsWindow&) = delete;

    bool Create(int cmdShow);
    HWND Handle() const { return m_hwnd; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    void CreateControls();
    HWND AddControl(const wchar_t* cls, const wchar_t* text, DWORD style, int id, DWORD exStyle = 0);
    void Layout();
    void ShowPage(int page);

    void LoadExceptions();
    void TakeTaskFromSwitcher();
    void RefreshList();
    void RefreshLine(int index);
    void LoadEditor();
    void OnCommand(int id, int code);
    void ReadSettingsFromControls();
    // False when the user chose to stay.
    bool Save();
    bool ConfirmClose();
    void Message(const std::wstring& text, UINT type) const;

    HINSTANCE m_instance;
    CRegistryStore& m_store;
    std::wstring m_exceptPath;
    HWND m_hwnd = nullptr;
    int m_scale = 1;
    GdiFont m_font;

    ExceptionListModel m_model;
    OptionSettings m_loadedSettings;
    OptionSettings m_settings;
    bool m_loadingEditor = false;
    std::wstring m_pendingWarning;
};
