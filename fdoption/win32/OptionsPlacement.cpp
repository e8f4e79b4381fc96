// Where the options window and its controls go, on every screen and after it turns.
#include "fdoption/win32/OptionsWindow.h"

#include <commctrl.h>

#include "base/ScreenScale.h"
#include "base/ShellContract.h"
#include "base/win32/RectConvert.h"
#include "fdoption/core/OptionsLayout.h"

namespace {

void Place(HWND control, const Rect& r)
{
    ::MoveWindow(control, r.left, r.top, r.Width(), r.Height(), FALSE);
}

}  // namespace

int COptionsWindow::CurrentScreenScale()
{
    return ScaleForScreenHeight(::GetSystemMetrics(SM_CYSCREEN));
}

RECT COptionsWindow::ScreenBelowTaskbar(int scale)
{
    return RECT{0, TASKBAR_BASE_HEIGHT * scale, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

void COptionsWindow::FitToScreen()
{
    m_scale = CurrentScreenScale();
    MoveWindow(ScreenBelowTaskbar(m_scale), TRUE);
}

void COptionsWindow::Layout()
{
    const RECT client = GetClientRect();
    const OptionsFrameLayout frame = ComputeOptionsFrame(client.right, client.bottom, m_scale);
    HWND tab = Item(IDC_OPTIONS_TAB);
    Place(tab, frame.tab);
    Place(Item(IDC_OPTIONS_SAVE), frame.save);
    Place(Item(IDC_OPTIONS_CLOSE), frame.close);

    RECT display = ToRECT(frame.tab);
    ::SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    const Rect page = ToRect(display);

    const ExceptionPageLayout ex = ComputeExceptionPage(page, m_scale);
    Place(Item(IDC_EXCEPT_LIST), ex.list);
    Place(Item(IDC_EXCEPT_TITLE_LABEL), ex.titleLabel);
    Place(Item(IDC_EXCEPT_TITLE), ex.titleEdit);
    Place(Item(IDC_EXCEPT_HIDE), ex.flags[0]);
    Place(Item(IDC_EXCEPT_MINIMISE), ex.flags[1]);
    Place(Item(IDC_EXCEPT_KEEP), ex.flags[2]);
    Place(Item(IDC_EXCEPT_ADD), ex.add);
    Place(Item(IDC_EXCEPT_REMOVE), ex.remove);

    const PanelPageLayout panel = ComputePanelPage(page, m_scale);
    Place(Item(IDC_PANEL_LABEL), panel.panelLabel);
    for (std::size_t i = 0; i < PANEL_SETTING_COUNT; ++i)
        Place(Item(IDC_PANEL_FIRST_CHECK + static_cast<int>(i)), panel.panelChecks[i]);
    Place(Item(IDC_GESTURE_LABEL), panel.gestureLabel);
    for (std::size_t i = 0; i < GESTURE_COUNT; ++i) {
        Place(Item(IDC_GESTURE_FIRST_NAME + static_cast<int>(i)), panel.gestureNames[i]);
        Rect combo = panel.gestureCombos[i];
        combo.bottom = combo.top + OPTIONS_COMBO_DROP_HEIGHT * m_scale;  // the open list's height
        Place(Item(IDC_GESTURE_FIRST_COMBO + static_cast<int>(i)), combo);
    }
}
