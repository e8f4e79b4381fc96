/*
 * Checks the panel's geometry against worked-out numbers. ComputeLayout takes the settings, task
 * count, scale, screen width and orientation, stacks button bar, list, options row and command
 * icons from top to bottom, and leaves out tasks that would make the panel too tall. The panel
 * sits at the right edge of the screen, while the rectangles of its elements count from its own
 * corner.
 */
#include <gtest/gtest.h>

#include "flipdeck/core/PanelLayout.h"

namespace {

PanelSettings Settings(bool buttons, bool today)
{
    PanelSettings s;
    for (bool& shown : s.showButton)
        shown = buttons;
    s.showToday = today;
    return s;
}

struct LayoutCase {
    const char* name;
    bool buttons;
    bool today;
    int tasks;
    int scale;
    int screenWidth;
    bool portrait;
    int top;      // T
    int visible;  // V
    int list;     // L
    Rect window;
};

TEST(PanelLayout, RowsFitTheScreenHeight)
{
    // Rows are 20 high at scale 1. Today and eleven tasks take 240 of the 251 available; a twelfth
    // task would need 260, so it is dropped. The window is as high as T + L + 45, for example 23 +
    // 240 + 45 = 308, and its left edge is the screen width less 162, here 240 - 162 = 78. In
    // landscape Today and eight tasks need 180 of 171, so seven tasks remain.
    const LayoutCase cases[] = {
        // A = 251 on a 240x320 screen: up to eleven tasks fit.
        {"11 tasks", true, true, 11, 1, 240, true, 23, 11, 240, {78, 0, 240, 308}},
        {"12 tasks drop one", true, true, 12, 1, 240, true, 23, 11, 240, {78, 0, 240, 308}},
        {"15 tasks", true, true, 15, 1, 240, true, 23, 11, 240, {78, 0, 240, 308}},
        {"no tasks", true, true, 0, 1, 240, true, 23, 0, 20, {78, 0, 240, 88}},
        {"nothing listed", true, false, 0, 1, 240, true, 23, 0, 0, {78, 0, 240, 68}},
        {"Today hidden", true, false, 3, 1, 240, true, 23, 3, 60, {78, 0, 240, 128}},
        {"no buttons", false, true, 2, 1, 240, true, 0, 2, 60, {78, 0, 240, 105}},
        // Landscape budgets 238: A = 171.
        {"landscape", true, true, 8, 1, 320, false, 23, 7, 160, {158, 0, 320, 228}},
        {"landscape few", true, true, 3, 1, 320, false, 23, 3, 80, {158, 0, 320, 148}},
        {"vga", true, true, 11, 2, 480, true, 46, 11, 480, {156, 0, 480, 616}},
        {"vga crowded", true, true, 40, 2, 480, true, 46, 11, 480, {156, 0, 480, 616}},
        {"negative count", true, true, -1, 1, 240, true, 23, 0, 20, {78, 0, 240, 88}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PanelLayout l = ComputeLayout(Settings(c.buttons, c.today), c.tasks, c.scale, c.screenWidth, c.portrait);
        EXPECT_EQ(l.top, c.top);
        EXPECT_EQ(l.visibleTasks, c.visible);
        EXPECT_EQ(l.listHeight, c.list);
        EXPECT_EQ(l.window, c.window);
        EXPECT_EQ(l.window.Width(), PANEL_WIDTH * c.scale);
        EXPECT_EQ(l.RowCount(), l.today + l.visibleTasks);
        // There is one close icon for each visible task and none for Today, so the icon index is
        // one below the row index while Today is shown.
        EXPECT_EQ(static_cast<int>(l.closeIcons.size()), l.visibleTasks);
        EXPECT_GE(l.visibleTasks, 0);
        // The options row and the command icons sit below the list.
        EXPECT_EQ(l.optionsRow.top, l.top + l.listHeight + c.scale);
        EXPECT_EQ(l.commandIcons[0].bottom, l.window.bottom - c.scale);
    }
}

TEST(PanelLayout, RowsStackBelowTheButtonBar)
{
    const PanelLayout l = ComputeLayout(Settings(true, true), 2, 1, 240, true);
    // The first row starts one pixel below the button bar, 23 + 1 = 24, and each further row 20
    // lower.
    EXPECT_EQ(l.rows[0], (Rect{4, 24, 158, 44}));   // Today
    EXPECT_EQ(l.rows[2], (Rect{4, 64, 158, 84}));   // second task
    // The icon is a square of 16 at the right edge of its row, 2 below the row's top: 158 - 16 =
    // 142 and 64 + 2 = 66.
    EXPECT_EQ(l.closeIcons[1], (Rect{142, 66, 158, 82}));
    EXPECT_EQ(l.optionsRow, (Rect{4, 84, 158, 106}));
    EXPECT_EQ(l.commandIcons[0], (Rect{141, 107, 161, 127}));
    // Icons run from right to left in steps of 20, so icon 3 starts at 141 - 3 * 20 = 81.
    EXPECT_EQ(l.commandIcons[3], (Rect{81, 107, 101, 127}));

    const PanelLayout bare = ComputeLayout(Settings(false, false), 1, 2, 480, true);
    EXPECT_EQ(bare.rows[0], (Rect{8, 2, 316, 42}));  // the first task starts at y = S
    EXPECT_EQ(bare.closeIcons[0], (Rect{284, 6, 316, 38}));
    // A hidden button keeps its place in the array with an empty rectangle, so indexing by button
    // constant stays valid.
    for (const Rect& r : bare.buttons)
        EXPECT_TRUE(r.IsEmpty());
}

TEST(PanelLayout, ShownButtonsFillFromTheRight)
{
    PanelSettings s = Settings(true, true);
    s.showButton[PANEL_BUTTON_MINIMIZE] = false;
    const PanelLayout l = ComputeLayout(s, 1, 1, 240, true);
    EXPECT_EQ(l.buttonCount, 3);
    // Buttons are 20 wide in steps of 22: 140, 118, 96. The hidden one leaves no gap, so the next
    // shown button takes the second place.
    EXPECT_EQ(l.buttons[PANEL_BUTTON_CLOSE], (Rect{140, 2, 160, 22}));
    EXPECT_TRUE(l.buttons[PANEL_BUTTON_MINIMIZE].IsEmpty());
    EXPECT_EQ(l.buttons[PANEL_BUTTON_CLOSE_ALL_BUT_ACTIVE], (Rect{118, 2, 138, 22}));
    EXPECT_EQ(l.buttons[PANEL_BUTTON_CLOSE_ALL], (Rect{96, 2, 116, 22}));
    EXPECT_EQ(l.ButtonAtFocus(0), PANEL_BUTTON_CLOSE);
    EXPECT_EQ(l.ButtonAtFocus(1), PANEL_BUTTON_CLOSE_ALL_BUT_ACTIVE);
    EXPECT_EQ(l.ButtonAtFocus(2), PANEL_BUTTON_CLOSE_ALL);
    EXPECT_EQ(l.ButtonAtFocus(3), -1);
    // Three shown buttons, Today and one task come before the options row, which gives focus 5.
    EXPECT_EQ(l.OptionsFocus(), 3 + 1 + 1);
}

}  // namespace
