#pragma once
// The monitor's main frame: a skinned title strip, the column header that
// sorts the list, the view menu, the Terminate button and the list itself,
// between the taskbar and the menu bar.
#include <string>

#include "base/win32/Handles.h"
#include "gaugewell/core/FrameLayout.h"
#include "gaugewell/win32/ProcessListWnd.h"
#include "kit/core/AlphaMask.h"
#include "kit/win32/Framework.h"
#include "kit/win32/SkinImage.h"

class CMainFrame : public CFrameWnd {
public:
    static constexpr UINT ID_APP_EXIT = 32771;
    static constexpr UINT ID_VIEW_MEMORY = 32785;
    static constexpr UINT ID_VIEW_CPU = 32786;
    static constexpr UINT IDR_MAINFRAME = 128;
    static constexpr UINT IDR_MENUBAR = 130;
    static constexpr UINT IDR_VIEW_MENU = 133;

    CMainFrame();
    ~CMainFrame() override;

    CProcessListWnd* GetList() const { return m_list; }

    int OnCreate(CREATESTRUCTW* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnEraseBkgnd(HDC dc) override { return TRUE; }
    void OnPaint() override;
    void OnLButtonDown(UINT flags, POINT pt) override;
    void OnLButtonUp(UINT flags, POINT pt) override;
    void OnSettingChange(UINT flag, const wchar_t* section) override;
    void OnDisplayChange(int bitsPerPixel, int width, int height) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    void LoadImages();
    void DoLayout();
    void Relayout();
    void CreateList();
    // The view flag lives with the list's rows, which the sampler sorts by it;
    // the CPU view until the list exists.
    bool CpuView() const;
    void SetView(bool cpu);
    void ShowViewMenu();
    void Draw(HDC dc);
    void DrawTerminateButton(HDC dc);
    void DrawHeader(HDC dc);
    // The font for the value column's header label, fitted to its cell.
    void FitValueLabel(HDC dc, const std::wstring& label);

    CSkinImage m_titleImage;
    CSkinImage m_buttonImage;
    CSkinImage m_cornerImage;
    CSkinImage m_viewImage;
    CAlphaMask m_cornerMask;
    CAlphaMask m_viewMask;
    GdiFont m_boldFont;
    GdiFont m_normalFont;
    bool m_syntheticBold = false; // the bold font draws no bolder than the regular one
    // The value header's label font as last fitted, for that label and cell width.
    struct FittedLabel {
        bool fitted = false;
        std::wstring label;
        int room = 0;
        GdiFont font; // null when the label fits at the normal font's height
    };
    FittedLabel m_valueLabel;
    FrameLayout m_layout;
    int m_scale = 1;
    bool m_terminatePressed = false;
    bool m_processPressed = false;
    bool m_pidPressed = false;
    bool m_valuePressed = false;
    CProcessListWnd* m_list = nullptr;
};
