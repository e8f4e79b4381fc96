/*
 * Works out where everything in the panel goes from the settings, the task count and the screen.
 * ComputeLayout runs from the top down: the shown buttons fix the top, the height left over fixes
 * how many tasks are visible, and the options row, command icons and window follow from the list
 * height.
 */
#include "flipdeck/core/PanelLayout.h"

#include <algorithm>

// Counts shown buttons only: with just button 0 hidden, focus 1 gives button 2.
int PanelLayout::ButtonAtFocus(int f) const
{
    if (f < 0)
        return -1;
    int seen = 0;
    for (int b = 0; b < PANEL_BUTTON_COUNT; ++b) {
        if (!buttonShown[b])
            continue;
        if (seen == f)
            return b;
        ++seen;
    }
    return -1;
}

// Computed without reading rows, so the index one past the last row works too; the painter uses it
// to place the separator.
Rect PanelLayout::RowTextRect(int row) const
{
    const int s = scale;
    return Rect{30 * s, top + 3 * s + rowHeight * row, 138 * s, top + 19 * s + rowHeight * row};
}

PanelLayout ComputeLayout(const PanelSettings& settings, int taskCount, int scale, int screenWidth,
                          bool portrait)
{
    PanelLayout layout;
    const int s = scale;
    layout.scale = s;
    layout.today = settings.showToday ? 1 : 0;
    layout.taskCount = std::max(taskCount, 0);
    layout.rowHeight = 20 * s;
    const int h = layout.rowHeight;
    const int n = layout.taskCount;

    for (int b = 0; b < PANEL_BUTTON_COUNT; ++b) {
        layout.buttonShown[b] = settings.showButton[b];
        if (settings.showButton[b])
            ++layout.buttonCount;
    }
    if (layout.buttonCount > 0) {
        layout.top = 23 * s;
        Rect cursor{140 * s, 2 * s, 160 * s, 22 * s};
        for (int b = 0; b < PANEL_BUTTON_COUNT; ++b) {
            if (!layout.buttonShown[b])
                continue;
            layout.buttons[b] = cursor;
            // Shown buttons fill up from the right, 22·S apart; a hidden one leaves no gap.
            cursor.left -= 22 * s;
            cursor.right -= 22 * s;
        }
    }
    const int t = layout.top;

    const int available = s * (portrait ? 318 : 238) - 44 * s - t;
    const int fullHeight = (n > 0 || layout.today == 1) ? h * (layout.today + n) : 0;
    if (fullHeight < available) {
        layout.visibleTasks = n;
        layout.listHeight = fullHeight;
    } else {
        // The extra 1 makes up for the division rounding down. At scale 1 in portrait, with
        // buttons and Today, available is 251: 12 tasks need 260, dropped is 0 and 11 stay, 240
        // high with Today.
        const int dropped = (fullHeight - available) / h;
        // A screen too short for even the Today row would make this negative.
        layout.visibleTasks = std::max(n - dropped - 1, 0);
        layout.listHeight = h * layout.today + 20 * s * layout.visibleTasks;
    }
    const int v = layout.visibleTasks;
    const int l = layout.listHeight;

    for (int j = 0; j < layout.today + v; ++j)
        layout.rows.push_back(Rect{4 * s, t + s + 20 * s * j, 158 * s, t + s + 20 * s * (j + 1)});
    for (int i = 0; i < v; ++i) {
        const int top = t + 3 * s + h * (layout.today + i);
        layout.closeIcons.push_back(Rect{142 * s, top, 158 * s, top + 16 * s});
    }
    layout.optionsRow = Rect{4 * s, t + l + s, 158 * s, t + l + 23 * s};
    for (int k = 0; k < PANEL_COMMAND_COUNT; ++k)
        layout.commandIcons[k] = Rect{141 * s - 20 * s * k, t + l + 24 * s, 161 * s - 20 * s * k, t + l + 44 * s};
    layout.window = Rect{screenWidth - PANEL_WIDTH * s, 0, screenWidth, t + l + 45 * s};
    return layout;
}
