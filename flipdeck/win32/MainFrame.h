#pragma once
// The task switcher's panel: a skinned window in the top-right corner that lists
// the running applications and closes itself as soon as it loses the foreground.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/win32/Handles.h"
#include "flipdeck/core/PanelInput.h"
#include "flipdeck/core/PanelLayout.h"
#include "flipdeck/core/PanelPaint.h"
#include "flipdeck/core/TaskList.h"
#include "kit/win32/Framework.h"

class CPixelImage;
class WindowSystem;

// Command of the hold menu's one item, "Add to Exception"; the menu is resource 135.
constexpr UINT ID_ADD_TO_EXCEPTION = 32774;
constexpr UINT IDR_HOLD_MENU = 135;

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    // A borderless popup whose class takes double taps as WM_LBUTTONDBLCLK, so the
    // second tap of a quick double tap has no effect of its own.
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_POPUP | FWS_ADDTOTITLE, CWnd* parent = nullptr) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    int OnCreate(CREATESTRUCTW* cs) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnActivate(UINT state, HWND other, BOOL minimized) override;
    void OnSettingChange(UINT flag, const wchar_t* section) override;
    void OnDisplayChange(int bitsPerPixel, int width, int height) override;
    void OnLButtonDown(UINT flags, POINT pt) override;
    void OnLButtonUp(UINT flags, POINT pt) override;
    void OnTimer(UINT_PTR id) override;
    void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnInitMenuPopup(HMENU menu, UINT index, BOOL sysMenu) override;

private:
    void LoadSettings();
    void LoadSkinImages();
    void FreeSkinImages();
    void ComputeLayout();
    void ApplyWindowPlacement();
    void Paint(HDC target);
    void ReanchorAfterScreenChange();

    // Actions behind the buttons, rows and icons.
    void RunAction(const PanelAction& action);
    void ActivateRow(int row);
    void CloseTaskAt(int task);
    void CloseFirstTask();
    void MinimizeActiveTask();
    void CloseAllTasks(bool keepFirst);
    void OpenOptions();
    void AddToException();
    void RunSystemCommand(int command);
    void PostClose() { PostMessage(WM_CLOSE); }

public:
    // Shared with the application: the folder-relative start of a program, and the
    // confirmation box with the system box as its fallback.
    static void LaunchProgram(const std::wstring& name);
    static int ShowMessage(const std::wstring& text, const std::wstring& caption, UINT type);

    // The sprite sheets by entry id, for the painting surface (empty when the
    // skin has none); those drawn only with the focus are decoded on first use.
    // The surface copies their pixels, so they are plain pictures in memory.
    CPixelImage* SheetImage(int sheet);
    // The task's program icon at 16·S, looked up on the first paint that shows the
    // task; tasks beyond the visible rows never are.
    HICON TaskIcon(int task);

private:
    std::unique_ptr<WindowSystem> m_windows;
    std::vector<TaskEntry> m_taskEntries;
    std::vector<std::wstring> m_titles;
    // Icons are shared: by module path (null when the file has none), then by the
    // class of each process (null when the class has none), then the generic icon.
    std::map<std::wstring, IconHandle> m_programIcons;
    std::map<std::pair<ProcessId, std::wstring>, IconHandle> m_classIcons;
    HICON m_genericIcon = nullptr;  // the system's, never destroyed here
    std::vector<HICON> m_taskIcons;  // one per task entry, borrowed from the maps
    std::vector<bool> m_taskIconLooked;
    int m_commandCount = 0;
    int m_showClose = 1;
    int m_showMinimize = 1;
    int m_showCloseAllButActive = 1;
    int m_showCloseAll = 1;
    int m_showToday = 1;
    int m_buttonCount = 0;

    struct Sheet {
        int id;
        // Null until first asked for; then loaded, or failed to load, from the archive.
        std::unique_ptr<CPixelImage> image;
    };
    std::vector<Sheet> m_sheets;
    std::wstring m_skinIndexPath;
    std::wstring m_skinDataPath;

    PanelColors m_colors;
    Color m_keyColor = PANEL_DEFAULT_KEY_COLOR;
    std::wstring m_fontFace = L"Tahoma";
    int m_fontHeight = 13;
    PanelLayout m_layout;
    PanelInput m_input;  // focus, pressed states and the hold menu flag
    bool m_closeOnDeactivate = true;
    // A confirmation is open: the panel ignores taps, keys and deactivations.
    bool m_questionOpen = false;
    bool m_painted = false;  // a WM_PAINT has drawn the panel
    int m_orientation = 0;
};

// Deletes the confirmation box shared by the whole run; the application calls it
// after the main window is gone.
void ReleaseSharedMessageBox();
