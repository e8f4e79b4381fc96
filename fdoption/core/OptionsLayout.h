#pragma once
// Where the options dialog's controls go, in pixels at the screen scale: the
// exception page and the panel page share the tab control's display area, the
// Save and Close buttons sit below it. Portrait and landscape screens both fit.
#include <array>

#include "base/Geometry.h"
#include "fdoption/core/OptionSettings.h"

struct OptionsFrameLayout {
    Rect tab;    // the tab control, headers included
    Rect save;
    Rect close;
};

struct ExceptionPageLayout {
    Rect list;
    Rect titleLabel;
    Rect titleEdit;
    std::array<Rect, 3> flags;  // hide, minimise, keep
    Rect add;
    Rect remove;
};

struct PanelPageLayout {
    Rect panelLabel;
    std::array<Rect, PANEL_SETTING_COUNT> panelChecks;
    Rect gestureLabel;
    std::array<Rect, GESTURE_COUNT> gestureNames;
    // A closed drop-down list's row: the system gives the list its height for the font, up to this.
    std::array<Rect, GESTURE_COUNT> gestureCombos;
};

// Base sizes, multiplied by the scale.
constexpr int OPTIONS_MARGIN = 4;
constexpr int OPTIONS_BUTTON_HEIGHT = 22;
constexpr int OPTIONS_ROW_HEIGHT = 18;
constexpr int OPTIONS_COMBO_ROW_HEIGHT = 24;
constexpr int OPTIONS_COMBO_DROP_HEIGHT = 120;

OptionsFrameLayout ComputeOptionsFrame(int clientWidth, int clientHeight, int scale);
// page: the tab control's display area. flagWidths: what the hide, minimise and
// keep check boxes need to show their labels whole; the row shares out the rest.
ExceptionPageLayout ComputeExceptionPage(const Rect& page, int scale, const std::array<int, 3>& flagWidths);
// A page wider than high puts the gestures beside the panel settings.
// gestureNameWidth: what the longest gesture name needs to show whole.
PanelPageLayout ComputePanelPage(const Rect& page, int scale, int gestureNameWidth);
