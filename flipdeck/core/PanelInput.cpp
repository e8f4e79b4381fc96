/*
 * Turns taps and keys on the panel into PanelAction values for the caller to carry out. ButtonDown
 * records what lies under the point, and ButtonUp makes actions from those records. KeyDown moves
 * a single focus index instead, which counts the shown buttons first, then the rows, the options
 * row and the system commands, with -1 for no focus. The highlight queries read the same state, so
 * they need the layout that the index was moved in.
 */
#include "flipdeck/core/PanelInput.h"

PanelAction ButtonAction(int button)
{
    switch (button) {
    case PANEL_BUTTON_MINIMIZE: return {PanelActionKind::MinimizeActiveTask};
    case PANEL_BUTTON_CLOSE_ALL_BUT_ACTIVE: return {PanelActionKind::CloseAllButActive};
    case PANEL_BUTTON_CLOSE_ALL: return {PanelActionKind::CloseAllTasks};
    default: return {PanelActionKind::CloseFirstTask};
    }
}

bool PanelInput::ButtonDown(const PanelLayout& layout, Point point)
{
    // A tap takes the focus away from the keys, so the next Down starts again at index 0.
    m_focusIndex = -1;
    for (int b = 0; b < PANEL_BUTTON_COUNT; ++b) {
        if (layout.buttonShown[b] && layout.buttons[b].Contains(point))
            m_buttonPressed[b] = true;
    }
    if (layout.optionsRow.Contains(point))
        m_optionsPressed = true;

    bool startHold = false;
    for (int j = 0; j < layout.RowCount(); ++j) {
        if (!layout.rows[j].Contains(point))
            continue;
        m_pressedRow = j;
        // The first layout.today rows have no task. With today at 1, row 0 gives -1 and row 2
        // gives task 1; the sign is tested first because the result indexes closeIcons.
        const int task = j - layout.today;
        if (task >= 0 && !layout.closeIcons[task].Contains(point))
            startHold = true;
    }
    for (int i = 0; i < layout.visibleTasks; ++i) {
        if (layout.closeIcons[i].Contains(point))
            m_pressedCloseIcon = i;
    }
    for (int k = 0; k < PANEL_COMMAND_COUNT; ++k) {
        if (layout.commandIcons[k].Contains(point))
            m_pressedCommand = k;
    }
    return startHold;
}

PanelInput::Release PanelInput::ButtonUp()
{
    Release release;
    // Once the hold menu was shown, the release belongs to it and yields no action.
    if (m_holdMenuShown) {
        m_holdMenuShown = false;
        return release;
    }
    release.releaseCapture = true;
    // This order, not the order of the indexes, decides which action comes first when several
    // buttons are pressed.
    static const int BUTTON_ORDER[PANEL_BUTTON_COUNT] = {
        PANEL_BUTTON_MINIMIZE, PANEL_BUTTON_CLOSE_ALL, PANEL_BUTTON_CLOSE_ALL_BUT_ACTIVE, PANEL_BUTTON_CLOSE};
    for (int button : BUTTON_ORDER) {
        if (m_buttonPressed[button]) {
            m_buttonPressed[button] = false;
            release.actions.push_back(ButtonAction(button));
        }
    }
    // A close icon wins over the row beneath it, so the release closes the task instead of
    // activating it.
    if (m_pressedCloseIcon >= 0) {
        release.actions.push_back({PanelActionKind::CloseTaskAt, m_pressedCloseIcon});
        m_pressedCloseIcon = -1;
    } else if (m_pressedRow >= 0) {
        release.actions.push_back({PanelActionKind::ActivateRow, m_pressedRow});
        m_pressedRow = -1;
    }
    if (m_optionsPressed) {
        release.actions.push_back({PanelActionKind::OpenOptions});
        m_optionsPressed = false;
    }
    if (m_pressedCommand >= 0) {
        release.actions.push_back({PanelActionKind::RunSystemCommand, m_pressedCommand});
        m_pressedCommand = -1;
    }
    return release;
}

bool PanelInput::HoldAnchor(const PanelLayout& layout, Point& anchor) const
{
    // The layout may have fewer rows than when the press began; anchor is then left untouched.
    if (m_pressedRow < 0 || m_pressedRow >= layout.RowCount())
        return false;
    const Rect& row = layout.rows[m_pressedRow];
    // At scale 2, a row from 0 to 200 with its bottom at 60 gives x = 100 + 12 = 112 and y = 60 -
    // 4 = 56.
    anchor = Point{(row.left + row.right) / 2 + 6 * layout.scale, row.bottom - 2 * layout.scale};
    return true;
}

std::optional<PanelAction> PanelInput::KeyDown(const PanelLayout& layout, PanelKey key)
{
    // With b = 3 and o = 7, indexes 0 to 2 are buttons, 3 to 6 are rows 0 to 3, 7 is the options
    // row and 8 is the first command.
    const int b = layout.buttonCount;
    const int o = layout.OptionsFocus();
    int& f = m_focusIndex;
    switch (key) {
    // Down leaves the buttons for the first row in one step, then moves by one and stops at the
    // first command, o + 1.
    case PanelKey::Down:
        if (f < 0)
            f = 0;
        else if (f < b)
            f = b;
        else if (f <= o)
            f = f + 1;
        break;
    // Up from the first row goes to button 0, and from a later command to the first one. Elsewhere
    // it moves back by one, never below 0.
    case PanelKey::Up:
        if (f == b)
            f = 0;
        else if (f > o + 1)
            f = o + 1;
        else
            f = f - 1 < 0 ? 0 : f - 1;
        break;
    // Left raises the index and Right lowers it, so buttons and commands are counted from right to
    // left. Left on the last button goes on to index b, the first row.
    case PanelKey::Left:
        if (f < b || (o < f && f < o + PANEL_COMMAND_COUNT))
            f = f + 1;
        break;
    case PanelKey::Right:
        if ((0 < f && f < b) || f > o + 1)
            f = f - 1;
        break;
    case PanelKey::Return:
        if (f < 0)
            return std::nullopt;
        if (f < b)
            return ButtonAction(layout.ButtonAtFocus(f));
        if (f < o)
            return PanelAction{PanelActionKind::ActivateRow, f - b};
        if (f == o)
            return PanelAction{PanelActionKind::OpenOptions};
        return PanelAction{PanelActionKind::RunSystemCommand, f - o - 1};
    case PanelKey::Other:
        break;
    }
    return std::nullopt;
}

bool PanelInput::RowHighlighted(const PanelLayout& layout, int row) const
{
    return m_pressedRow == row || (m_focusIndex >= 0 && m_focusIndex == layout.buttonCount + row);
}

bool PanelInput::OptionsHighlighted(const PanelLayout& layout) const
{
    return m_optionsPressed || m_focusIndex == layout.OptionsFocus();
}

int PanelInput::FocusedButton(const PanelLayout& layout) const
{
    if (m_focusIndex < 0 || m_focusIndex >= layout.buttonCount)
        return -1;
    return layout.ButtonAtFocus(m_focusIndex);
}

int PanelInput::FocusedCommand(const PanelLayout& layout) const
{
    // Without a focus k is negative, so -1 comes back without a separate test. With the options
    // row at 7, index 9 is command 1.
    const int k = m_focusIndex - layout.OptionsFocus() - 1;
    return (k >= 0 && k < PANEL_COMMAND_COUNT) ? k : -1;
}
