#pragma once
// The panel's pressed, hold and keyboard-focus state. Button-down marks what lies
// under the stylus; button-up and the action key turn it into actions that the
// window carries out.
#include <optional>
#include <vector>

#include "flipdeck/core/PanelLayout.h"

enum class PanelActionKind {
    MinimizeActiveTask,
    CloseAllTasks,      // Close All
    CloseAllButActive,  // Close All But Active
    CloseFirstTask,
    CloseTaskAt,        // index: task
    ActivateRow,        // index: row
    OpenOptions,
    RunSystemCommand    // index: command icon
};

struct PanelAction {
    PanelActionKind kind;
    int index = 0;
    friend bool operator==(const PanelAction& a, const PanelAction& b)
    {
        return a.kind == b.kind && a.index == b.index;
    }
};

enum class PanelKey { Up, Down, Left, Right, Return, Other };

constexpr int PANEL_HOLD_TIMER_ID = 300;
constexpr int PANEL_HOLD_DELAY_MS = 370;

class PanelInput {
public:
    struct Release {
        bool releaseCapture = false;  // false: the release only closed the hold menu
        std::vector<PanelAction> actions;
    };

    // Returns true when the hold timer is to be started.
    bool ButtonDown(const PanelLayout& layout, Point point);
    Release ButtonUp();
    // Where the hold menu opens (window coordinates); false when no row is pressed.
    bool HoldAnchor(const PanelLayout& layout, Point& anchor) const;
    void MarkHoldMenuShown() { m_holdMenuShown = true; }
    // Moves the focus; the action key returns the focused element's action.
    std::optional<PanelAction> KeyDown(const PanelLayout& layout, PanelKey key);
    void Reset() { *this = PanelInput(); }

    int FocusIndex() const { return m_focusIndex; }
    void SetFocusIndex(int f) { m_focusIndex = f; }
    int PressedRow() const { return m_pressedRow; }
    int PressedCloseIcon() const { return m_pressedCloseIcon; }
    int PressedCommand() const { return m_pressedCommand; }
    bool ButtonPressed(int button) const { return m_buttonPressed[button]; }
    bool OptionsPressed() const { return m_optionsPressed; }
    bool HoldMenuShown() const { return m_holdMenuShown; }

    bool RowHighlighted(const PanelLayout& layout, int row) const;
    bool OptionsHighlighted(const PanelLayout& layout) const;
    int FocusedButton(const PanelLayout& layout) const;   // -1 when none
    int FocusedCommand(const PanelLayout& layout) const;  // -1 when none

private:
    int m_focusIndex = -1;
    int m_pressedRow = -1;
    int m_pressedCloseIcon = -1;
    int m_pressedCommand = -1;
    bool m_buttonPressed[PANEL_BUTTON_COUNT] = {};
    bool m_optionsPressed = false;
    bool m_holdMenuShown = false;
};

PanelAction ButtonAction(int button);
