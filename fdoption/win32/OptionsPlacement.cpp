// Where the options window and its controls go, and their redraw after the
// screen has turned or changed its size.
#include "fdoption/win32/OptionsWindow.h"

#include <commctrl.h>

#include <algorithm>

#include "base/ScreenScale.h"
#include "base/ShellContract.h"
#include "base/win32/RectConvert.h"
#include "fdoption/core/OptionsLayout.h"

namespace {

void Place(HWND control, const Rect& r)
{
    // Drawn afresh by RedrawAll, together with everything else.
    ::MoveWindow(control, r.left, r.top, r.Width(), r.Height(), FALSE);
}

}  // namespace

int COptionsWindow::CurrentScreenScale()
{
    return ScaleForScreenHeight(::GetSystemMetrics(SM_CYSCREEN));
}

// The last two values are the right and bottom edges, not sizes: the window fills the screen
// except for the taskbar's strip at the top.
RECT COptionsWindow::ScreenBelowTaskbar(int scale)
{
    return RECT{0, TASKBAR_BASE_HEIGHT * scale, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

// The scale is settled first, since the target rectangle, the font and the sizes in Layout all
// depend on it.
void COptionsWindow::FitToScreen()
{
    const int scale = CurrentScreenScale();
    if (scale != m_scale) {
        m_scale = scale;
        ApplyScale();
    }
    const RECT target = ScreenBelowTaskbar(m_scale);
    const RECT now = GetWindowRect();
    // Moving the window to the rectangle it already has would bring no WM_SIZE, so that case does
    // the layout and redraw itself further down.
    if (!::EqualRect(&now, &target)) {
        MoveWindow(target, TRUE);  // WM_SIZE lays out and redraws
        return;
    }
    Layout();
    RedrawAll();
}

void COptionsWindow::Layout()
{
    // A client rectangle starts at 0, 0, so its right and bottom serve as width and height.
    const RECT client = GetClientRect();
    const OptionsFrameLayout frame = ComputeOptionsFrame(client.right, client.bottom, m_scale);
    HWND tab = Item(IDC_OPTIONS_TAB);
    Place(tab, frame.tab);
    Place(Item(IDC_OPTIONS_SAVE), frame.save);
    Place(Item(IDC_OPTIONS_CLOSE), frame.close);

    // With FALSE, TCM_ADJUSTRECT turns the tab control's rectangle into the display area inside
    // it, without the headers. The tab control and the pages' controls have the same parent, so
    // the result needs no conversion of coordinates.
    RECT display = ToRECT(frame.tab);
    ::SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    const Rect page = ToRect(display);

    static const int FLAG_IDS[3] = {IDC_EXCEPT_HIDE, IDC_EXCEPT_MINIMISE, IDC_EXCEPT_KEEP};
    std::array<int, 3> flagWidths{};
    for (int i = 0; i < 3; ++i)
        flagWidths[i] = m_checkBoxes.WidthFor(Item(FLAG_IDS[i]));
    const ExceptionPageLayout ex = ComputeExceptionPage(page, m_scale, flagWidths);
    Place(Item(IDC_EXCEPT_LIST), ex.list);
    Place(Item(IDC_EXCEPT_TITLE_LABEL), ex.titleLabel);
    Place(Item(IDC_EXCEPT_TITLE), ex.titleEdit);
    for (int i = 0; i < 3; ++i)
        Place(Item(FLAG_IDS[i]), ex.flags[i]);
    Place(Item(IDC_EXCEPT_ADD), ex.add);
    Place(Item(IDC_EXCEPT_REMOVE), ex.remove);

    // The widest name sets one width for all three, so the lists line up in portrait; the
    // landscape layout does not use it.
    int gestureNameWidth = 0;
    for (std::size_t i = 0; i < GESTURE_COUNT; ++i)
        gestureNameWidth = std::max(gestureNameWidth, TextWidth(Item(IDC_GESTURE_FIRST_NAME + static_cast<int>(i))));
    const PanelPageLayout panel = ComputePanelPage(page, m_scale, gestureNameWidth);
    Place(Item(IDC_PANEL_LABEL), panel.panelLabel);
    for (std::size_t i = 0; i < PANEL_SETTING_COUNT; ++i)
        Place(Item(IDC_PANEL_FIRST_CHECK + static_cast<int>(i)), panel.panelChecks[i]);
    Place(Item(IDC_GESTURE_LABEL), panel.gestureLabel);
    for (std::size_t i = 0; i < GESTURE_COUNT; ++i) {
        Place(Item(IDC_GESTURE_FIRST_NAME + static_cast<int>(i)), panel.gestureNames[i]);
        HWND combo = Item(IDC_GESTURE_FIRST_COMBO + static_cast<int>(i));
        const Rect closed = panel.gestureCombos[i];
        // Windows counts the opened list in a drop-down list's window height: 120 at scale 1,
        // although the layout reserved 24 for the closed row. The opened list lies over whatever
        // is beneath.
        Rect open = closed;
        open.bottom = open.top + OPTIONS_COMBO_DROP_HEIGHT * m_scale;  // the open list's height
        Place(combo, open);
    }
    m_comboArrows.Place();
}

// Without RDW_UPDATENOW the areas are only marked and are painted with later WM_PAINT messages, so
// calls in quick succession can end in one painting.
void COptionsWindow::RedrawAll()
{
    // The window clips its children, so they are named here, frames included.
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}
