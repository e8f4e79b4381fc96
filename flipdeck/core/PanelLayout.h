#pragma once
// Geometry of the task switcher panel: button bar, Today row, task rows,
// options row and command icons, all in window coordinates.
#include <vector>

#include "base/Geometry.h"

enum PanelButton {
    PANEL_BUTTON_CLOSE = 0,
    PANEL_BUTTON_MINIMIZE,
    PANEL_BUTTON_CLOSE_ALL_BUT_ACTIVE,
    PANEL_BUTTON_CLOSE_ALL,
    PANEL_BUTTON_COUNT
};

constexpr int PANEL_COMMAND_COUNT = 4;  // power, soft reset, screen capture, process monitor
constexpr int PANEL_WIDTH = 162;        // times the scale

struct PanelSettings {
    bool showButton[PANEL_BUTTON_COUNT] = {true, true, true, true};
    bool showToday = true;
};

struct PanelLayout {
    int scale = 1;
    int buttonCount = 0;   // B
    int today = 0;         // 1 when the Today row is shown
    int taskCount = 0;     // N
    int visibleTasks = 0;  // V
    int top = 0;           // T: height of the button bar
    int listHeight = 0;    // L
    int rowHeight = 20;    // H

    bool buttonShown[PANEL_BUTTON_COUNT] = {};
    Rect buttons[PANEL_BUTTON_COUNT];  // empty when hidden
    std::vector<Rect> rows;            // Today + V rows; row 0 is Today when shown
    std::vector<Rect> closeIcons;      // one per visible task
    Rect optionsRow;
    Rect commandIcons[PANEL_COMMAND_COUNT];  // icon 0 is the rightmost
    Rect window;                             // in screen coordinates

    int RowCount() const { return static_cast<int>(rows.size()); }
    // Focus position O of the options row; the command icons follow it.
    int OptionsFocus() const { return buttonCount + today + visibleTasks; }
    // The button at focus position f (the (f + 1)-th shown one), or -1.
    int ButtonAtFocus(int f) const;
    // Where a row's text goes; the Today and task texts share it.
    Rect RowTextRect(int row) const;
};

// screenWidth is SM_CXSCREEN; portrait selects the 318·S height budget, else 238·S.
PanelLayout ComputeLayout(const PanelSettings& settings, int taskCount, int scale, int screenWidth,
                          bool portrait);
