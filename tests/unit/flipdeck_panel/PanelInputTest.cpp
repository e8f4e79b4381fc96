/*
 * Tests how keys and taps on the panel become actions, without a window. PanelInput keeps the
 * focus index and the pressed elements, and a PanelLayout passed to the calls says which index or
 * point belongs to which element. Focus runs through shown buttons, rows, the options row and the
 * command icons in one sequence, with -1 for none. A tap records its target in ButtonDown and
 * yields its actions in ButtonUp, unless a hold menu was shown in between.
 */
#include <gtest/gtest.h>

#include <vector>

#include "flipdeck/core/PanelInput.h"

namespace {

using K = PanelActionKind;

// Four buttons, Today and three tasks at 240x320: B = 4, rows are focus 4..7,
// O = 8, command icons 9..12.
PanelLayout FullLayout()
{
    return ComputeLayout(PanelSettings(), 3, 1, 240, true);
}

Point Centre(const Rect& r)
{
    // For a rectangle that is not empty the midpoint lies inside it, so the tap hits that element.
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

struct KeyCase {
    int from;
    PanelKey key;
    int to;
};

TEST(PanelKeys, DirectionPadMovesFocusByTheTable)
{
    // Buttons and command icons are numbered from right to left, so Left raises the index and
    // Right lowers it. Left from the last button, 3, goes on to the first row, 4. Down from a
    // button skips the remaining buttons and also lands on 4, while Up from command icon 10 or 12
    // goes to the first icon, 9.
    const KeyCase cases[] = {
        {-1, PanelKey::Down, 0}, {0, PanelKey::Down, 4}, {3, PanelKey::Down, 4}, {4, PanelKey::Down, 5},
        {8, PanelKey::Down, 9}, {9, PanelKey::Down, 9}, {12, PanelKey::Down, 12},
        {-1, PanelKey::Up, 0}, {0, PanelKey::Up, 0}, {1, PanelKey::Up, 0}, {4, PanelKey::Up, 0},
        {5, PanelKey::Up, 4}, {9, PanelKey::Up, 8}, {10, PanelKey::Up, 9}, {12, PanelKey::Up, 9},
        {-1, PanelKey::Left, 0}, {0, PanelKey::Left, 1}, {3, PanelKey::Left, 4}, {4, PanelKey::Left, 4},
        {8, PanelKey::Left, 8}, {9, PanelKey::Left, 10}, {11, PanelKey::Left, 12}, {12, PanelKey::Left, 12},
        {-1, PanelKey::Right, -1}, {0, PanelKey::Right, 0}, {1, PanelKey::Right, 0}, {3, PanelKey::Right, 2},
        {4, PanelKey::Right, 4}, {9, PanelKey::Right, 9}, {10, PanelKey::Right, 9}, {12, PanelKey::Right, 11},
        {6, PanelKey::Other, 6},
    };
    const PanelLayout layout = FullLayout();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " key " << static_cast<int>(c.key));
        PanelInput input;
        input.SetFocusIndex(c.from);
        // Moving the focus is not an action, so the result stays empty.
        EXPECT_FALSE(input.KeyDown(layout, c.key).has_value());
        EXPECT_EQ(input.FocusIndex(), c.to);
    }
}

struct ReturnCase {
    int focus;
    PanelAction action;
};

TEST(PanelKeys, ReturnActsOnTheFocusedElement)
{
    // An action's index counts within its own group: focus 7 is row 7 - 4 = 3, and focus 12 is
    // command 12 - 9 = 3.
    const ReturnCase cases[] = {
        {0, {K::CloseFirstTask}}, {1, {K::MinimizeActiveTask}}, {2, {K::CloseAllButActive}},
        {3, {K::CloseAllTasks}}, {4, {K::ActivateRow, 0}}, {7, {K::ActivateRow, 3}},
        {8, {K::OpenOptions}}, {9, {K::RunSystemCommand, 0}}, {12, {K::RunSystemCommand, 3}},
    };
    const PanelLayout layout = FullLayout();
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.focus);
        PanelInput input;
        input.SetFocusIndex(c.focus);
        const auto action = input.KeyDown(layout, PanelKey::Return);
        ASSERT_TRUE(action.has_value());
        EXPECT_EQ(*action, c.action);
        // Return leaves the focus where it was.
        EXPECT_EQ(input.FocusIndex(), c.focus);
    }
    PanelInput none;
    EXPECT_FALSE(none.KeyDown(layout, PanelKey::Return).has_value());
}

TEST(PanelKeys, HiddenButtonsAndTodayShiftFocusPositions)
{
    PanelSettings settings;
    settings.showButton[PANEL_BUTTON_MINIMIZE] = false;
    PanelInput input;
    // With Minimize hidden, the second shown button is the one that closes all but the active
    // task, so the same focus 1 gives another action.
    input.SetFocusIndex(1);
    EXPECT_EQ(*input.KeyDown(ComputeLayout(settings, 2, 1, 240, true), PanelKey::Return),
              (PanelAction{K::CloseAllButActive}));

    PanelSettings bare;
    for (bool& shown : bare.showButton)
        shown = false;
    bare.showToday = false;
    const PanelLayout layout = ComputeLayout(bare, 2, 1, 240, true);
    PanelInput keys;
    // Without buttons and Today, the first task row has focus 0, which Down reaches from no focus
    // at all.
    keys.KeyDown(layout, PanelKey::Down);
    EXPECT_EQ(*keys.KeyDown(layout, PanelKey::Return), (PanelAction{K::ActivateRow, 0}));
    keys.SetFocusIndex(layout.OptionsFocus());
    EXPECT_EQ(*keys.KeyDown(layout, PanelKey::Return), (PanelAction{K::OpenOptions}));
}

TEST(PanelTaps, ReleaseActsOnWhatWasPressed)
{
    const PanelLayout layout = FullLayout();
    struct TapCase {
        const char* name;
        Rect target;
        bool hold;
        std::vector<PanelAction> actions;
    };
    // The hold column is what ButtonDown returns: true for a task row, since a hold may open its
    // menu, and false for Today and the other targets. Close icons count tasks and not rows, so
    // icon 1 closes task 1 although its row has index 2.
    const TapCase cases[] = {
        {"task row", layout.rows[2], true, {{K::ActivateRow, 2}}},
        {"Today row", layout.rows[0], false, {{K::ActivateRow, 0}}},
        {"close icon", layout.closeIcons[1], false, {{K::CloseTaskAt, 1}}},
        {"Close", layout.buttons[PANEL_BUTTON_CLOSE], false, {{K::CloseFirstTask}}},
        {"Minimize", layout.buttons[PANEL_BUTTON_MINIMIZE], false, {{K::MinimizeActiveTask}}},
        {"Close All", layout.buttons[PANEL_BUTTON_CLOSE_ALL], false, {{K::CloseAllTasks}}},
        {"options", Rect{10, layout.optionsRow.top, 20, layout.optionsRow.bottom}, false, {{K::OpenOptions}}},
        {"soft reset", layout.commandIcons[1], false, {{K::RunSystemCommand, 1}}},
        {"outside", Rect{0, 0, 2, 2}, false, {}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        PanelInput input;
        // Gives the panel a focus, so that the check after the press shows a tap clearing it.
        input.SetFocusIndex(5);
        EXPECT_EQ(input.ButtonDown(layout, Centre(c.target)), c.hold);
        EXPECT_EQ(input.FocusIndex(), -1);
        const PanelInput::Release release = input.ButtonUp();
        // Expected for the tap outside too: a release gives up the capture even when there is
        // nothing to do.
        EXPECT_TRUE(release.releaseCapture);
        EXPECT_EQ(release.actions, c.actions);
        if (!c.actions.empty() && c.actions[0].kind == K::ActivateRow) {
            EXPECT_EQ(input.PressedRow(), -1);
        }
        EXPECT_EQ(input.PressedCloseIcon(), -1);
        EXPECT_EQ(input.PressedCommand(), -1);
    }
}

TEST(PanelTaps, CloseIconMarksItsRowButClosesOnly)
{
    const PanelLayout layout = FullLayout();
    PanelInput input;
    input.ButtonDown(layout, Centre(layout.closeIcons[0]));
    // Today is row 0, so the first task's icon lies in row 1. Both are marked as pressed, yet the
    // release must yield the close action alone.
    EXPECT_EQ(input.PressedRow(), 1);
    EXPECT_EQ(input.PressedCloseIcon(), 0);
    EXPECT_TRUE(input.RowHighlighted(layout, 1));
    EXPECT_EQ(input.ButtonUp().actions, (std::vector<PanelAction>{{K::CloseTaskAt, 0}}));
}

TEST(PanelHold, MenuOpensRightOfTheRowMiddleAboveItsBottom)
{
    struct AnchorCase {
        int scale;
        Point anchor;
    };
    // Row 2 is (4, 64)-(158, 84) at scale 1 and (8, 128)-(316, 168) at scale 2.
    for (const AnchorCase& c : {AnchorCase{1, {87, 82}}, AnchorCase{2, {174, 164}}}) {
        SCOPED_TRACE(c.scale);
        const PanelLayout layout = ComputeLayout(PanelSettings(), 3, c.scale, 240 * c.scale, true);
        PanelInput input;
        ASSERT_TRUE(input.ButtonDown(layout, Centre(layout.rows[2])));
        Point anchor;
        ASSERT_TRUE(input.HoldAnchor(layout, anchor));
        EXPECT_EQ(anchor, c.anchor);
    }
}

TEST(PanelHold, MenuSwallowsTheNextReleaseAndKeepsThePressedRow)
{
    const PanelLayout layout = FullLayout();
    PanelInput input;
    ASSERT_TRUE(input.ButtonDown(layout, Centre(layout.rows[2])));
    // Must come between press and release: it makes the next ButtonUp return no action and keep
    // both the capture and the pressed row.
    input.MarkHoldMenuShown();

    const PanelInput::Release swallowed = input.ButtonUp();
    EXPECT_FALSE(swallowed.releaseCapture);
    EXPECT_TRUE(swallowed.actions.empty());
    EXPECT_EQ(input.PressedRow(), 2);

    // The next complete tap acts on what is still pressed.
    input.ButtonDown(layout, Point{1, 1});
    EXPECT_EQ(input.ButtonUp().actions, (std::vector<PanelAction>{{K::ActivateRow, 2}}));

    PanelInput idle;
    Point anchor;
    EXPECT_FALSE(idle.HoldAnchor(layout, anchor));
}

TEST(PanelHighlight, FocusAndPressedStatesPickTheHighlightedElements)
{
    const PanelLayout layout = FullLayout();
    PanelInput input;
    input.SetFocusIndex(1);
    EXPECT_EQ(input.FocusedButton(layout), PANEL_BUTTON_MINIMIZE);
    EXPECT_EQ(input.FocusedCommand(layout), -1);
    input.SetFocusIndex(4);
    EXPECT_TRUE(input.RowHighlighted(layout, 0));
    EXPECT_FALSE(input.RowHighlighted(layout, 1));
    input.SetFocusIndex(8);
    EXPECT_TRUE(input.OptionsHighlighted(layout));
    input.SetFocusIndex(11);
    // Command icons start at focus 9, so 11 is icon 2.
    EXPECT_EQ(input.FocusedCommand(layout), 2);
    EXPECT_EQ(input.FocusedButton(layout), -1);
}

}  // namespace
