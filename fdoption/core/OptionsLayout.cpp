/*
 * Works by arithmetic alone: no window is touched here, and COptionsWindow::Layout moves the
 * controls to the results. The frame comes first; its tab rectangle, once reduced to the display
 * area, is passed back in as the page for the two page functions. The base sizes are multiplied by
 * scale, while flagWidths and gestureNameWidth are pixels already. Page results are in the same
 * coordinates as the page, since its left and top are added in.
 */
#include "fdoption/core/OptionsLayout.h"

namespace {

Rect MakeRect(int left, int top, int width, int height)
{
    Rect r;
    r.left = left;
    r.top = top;
    r.right = left + width;
    r.bottom = top + height;
    return r;
}

}  // namespace

// The buttons hang from the bottom edge and the tab control gets the height above them. At scale 1
// a client area of 240 by 294 puts the buttons at 268, the tab control from 4 to 264, Save from 4
// to 118 and Close from 122 to 236.
OptionsFrameLayout ComputeOptionsFrame(int clientWidth, int clientHeight, int scale)
{
    const int m = OPTIONS_MARGIN * scale;
    const int buttonHeight = OPTIONS_BUTTON_HEIGHT * scale;
    OptionsFrameLayout layout;
    const int buttonTop = clientHeight - m - buttonHeight;
    layout.tab = MakeRect(m, m, clientWidth - 2 * m, buttonTop - 2 * m);
    const int buttonWidth = (clientWidth - 3 * m) / 2;
    layout.save = MakeRect(m, buttonTop, buttonWidth, buttonHeight);
    layout.close = MakeRect(2 * m + buttonWidth, buttonTop, buttonWidth, buttonHeight);
    return layout;
}

ExceptionPageLayout ComputeExceptionPage(const Rect& page, int scale, const std::array<int, 3>& flagWidths)
{
    const int m = OPTIONS_MARGIN * scale;
    const int row = OPTIONS_ROW_HEIGHT * scale;
    const int buttonHeight = OPTIONS_BUTTON_HEIGHT * scale;
    const int width = page.Width() - 2 * m;
    const int left = page.left + m;
    ExceptionPageLayout layout;

    // From the bottom up: Add/Remove, the flags, the title; the list takes the rest.
    const int buttonTop = page.bottom - m - buttonHeight;
    const int buttonWidth = (width - m) / 2;
    layout.add = MakeRect(left, buttonTop, buttonWidth, buttonHeight);
    // Remove takes what Add leaves, so an odd pixel from the halving lands here and the row still
    // reaches the right margin.
    layout.remove = MakeRect(left + buttonWidth + m, buttonTop, width - buttonWidth - m, buttonHeight);

    // Each check box gets what its label needs and a third of what is left over,
    // so a long label never runs under its neighbour. Too little room: equal thirds.
    const int flagTop = buttonTop - m - row;
    const int needed = flagWidths[0] + flagWidths[1] + flagWidths[2];
    // A single width of zero or less also leads to equal thirds.
    const bool fits = needed <= width && flagWidths[0] > 0 && flagWidths[1] > 0 && flagWidths[2] > 0;
    int flagLeft = left;
    for (int i = 0; i < 3; ++i) {
        const int share = fits ? flagWidths[i] + (width - needed) / 3 : width / 3;
        // The last box runs to the right edge and absorbs the rounding. With a width of 220 and
        // needs of 40, 60 and 45, the spare 75 gives 25 each: 65, 85 and 70.
        const int flagWidth = i == 2 ? left + width - flagLeft : share;
        layout.flags[i] = MakeRect(flagLeft, flagTop, flagWidth, row);
        flagLeft += flagWidth;
    }

    const int editHeight = 20 * scale;
    const int titleTop = flagTop - m - editHeight;
    const int labelWidth = 34 * scale;
    layout.titleLabel = MakeRect(left, titleTop + (editHeight - row) / 2, labelWidth, row);
    layout.titleEdit = MakeRect(left + labelWidth, titleTop, width - labelWidth, editHeight);

    const int listTop = page.top + m;
    const int listBottom = titleTop - m;
    // On a page too low for all the rows the list's height stops at 0 rather than turning
    // negative.
    layout.list = MakeRect(left, listTop, width, listBottom > listTop ? listBottom - listTop : 0);
    return layout;
}

PanelPageLayout ComputePanelPage(const Rect& page, int scale, int gestureNameWidth)
{
    const int m = OPTIONS_MARGIN * scale;
    const int row = OPTIONS_ROW_HEIGHT * scale;
    const int comboRow = OPTIONS_COMBO_ROW_HEIGHT * scale;
    // A square page counts as portrait and is stacked.
    const bool sideBySide = page.Width() > page.Height();
    const int columnWidth = sideBySide ? (page.Width() - 3 * m) / 2 : page.Width() - 2 * m;
    PanelPageLayout layout;

    int left = page.left + m;
    int top = page.top + m;
    layout.panelLabel = MakeRect(left, top, columnWidth, row);
    top += row;
    for (std::size_t i = 0; i < PANEL_SETTING_COUNT; ++i) {
        layout.panelChecks[i] = MakeRect(left + m, top, columnWidth - m, row);
        top += row;
    }

    if (sideBySide) {
        left += columnWidth + m;
        top = page.top + m;
    } else {
        top += m;
    }
    layout.gestureLabel = MakeRect(left, top, columnWidth, row);
    top += row;
    // Landscape columns are narrow: the name goes above its list. Beside it, the
    // name takes what it needs and the list the rest.
    const int nameWidth = sideBySide ? columnWidth : gestureNameWidth + m;
    for (std::size_t i = 0; i < GESTURE_COUNT; ++i) {
        if (sideBySide) {
            // At scale 1 a name and its list take 16 + 24 = 40 pixels here, against 24 when they
            // share a row.
            layout.gestureNames[i] = MakeRect(left, top, nameWidth, row - 2 * scale);
            top += row - 2 * scale;
            layout.gestureCombos[i] = MakeRect(left, top, columnWidth, comboRow);
            top += comboRow;
        } else {
            // Centres the lower name on its list's row: (24 - 18) / 2 = 3 pixels down at scale 1.
            layout.gestureNames[i] = MakeRect(left, top + (comboRow - row) / 2, nameWidth, row);
            layout.gestureCombos[i] = MakeRect(left + nameWidth, top, columnWidth - nameWidth, comboRow);
            top += comboRow;
        }
    }
    return layout;
}
