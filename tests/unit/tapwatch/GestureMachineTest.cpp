/*
 * Drives the gesture machine through TaskbarBench with simulated time and checks what the taskbar
 * received, which switcher starts were asked for and what was written to the registry map. The
 * table covers single gestures that combine settings, foreground window, holding time and release
 * point. Separate tests take up what one gesture can't show, such as timer moments, repeated
 * gestures and lost releases. The HotArea tests check where the corner lies and how it follows the
 * screen.
 */
#include <gtest/gtest.h>

#include "TaskbarBench.h"

namespace {

// On the bench's default 240 by 320 screen the corner spans x 214 to 239 and y 0 to 25, so only
// the first point lies in it.
constexpr Point INSIDE{220, 10};
constexpr Point OUTSIDE{100, 10};

struct GestureCase {
    const char* name;
    // A missing value and a stored 0 are separate cases: a hold without a value opens the panel, a
    // hold with 0 starts nothing.
    std::map<std::wstring, std::uint32_t> registry;
    ForegroundInfo foreground;
    int heldMs;
    Point release;
    std::vector<std::string> taskbarSaw;
    // An empty list means no start; a list holding "" means one start without an argument.
    std::vector<std::string> started;
};

ForegroundInfo App() { return {false, L"Notes", L"TestAppWindow"}; }
ForegroundInfo DialogInFront() { return {false, L"Confirm", L"Dialog"}; }
ForegroundInfo Today() { return {true, L"Desktop", L"DesktopExplorerWindow"}; }

// The hold timer fires at 200 ms, so 100 and 150 ms end before it and 300 ms comes after it. "up
// 220,10" or "up 100,10" is the real release passed on, while "up 0,0" is the posted one. An
// unknown tap code shows both, in that order.
const GestureCase GESTURE_CASES[] = {
    {"TapMinimizes", {{L"Tab", 3}}, App(), 150, INSIDE, {"down 220,10", "up 0,0"}, {"-m"}},
    {"TapWithoutValuePassesThrough", {}, App(), 150, INSIDE, {"down 220,10", "up 220,10"}, {}},
    {"TapWithZeroPassesThrough", {{L"Tab", 0}}, App(), 150, INSIDE, {"down 220,10", "up 220,10"}, {}},
    {"TapOpensPanel", {{L"Tab", 2}}, App(), 150, INSIDE, {"down 220,10", "up 0,0"}, {""}},
    {"TapClosesApplication", {{L"Tab", 1}}, App(), 150, INSIDE, {"down 220,10", "up 0,0"}, {"-c"}},
    {"TapUnknownCodeGetsRealThenPostedRelease", {{L"Tab", 7}}, App(), 150, INSIDE,
     {"down 220,10", "up 220,10", "up 0,0"}, {}},
    {"HoldWithoutValueOpensPanelAndSwallowsRelease", {}, App(), 300, INSIDE, {"down 220,10", "up 0,0"}, {""}},
    {"HoldWithZeroPassesRelease", {{L"Tab and Hold", 0}}, App(), 300, INSIDE, {"down 220,10", "up 220,10"}, {}},
    {"HoldUnknownCodePassesRelease", {{L"Tab and Hold", 7}}, App(), 300, INSIDE, {"down 220,10", "up 220,10"}, {}},
    {"DragOutProtectedDialogStartsNothing", {{L"Gesture", 1}}, DialogInFront(), 100, OUTSIDE,
     {"down 220,10", "up 100,10", "up 0,0"}, {}},
    {"DragOutOverTodayCloses", {{L"Gesture", 1}}, Today(), 100, OUTSIDE, {"down 220,10", "up 0,0"}, {"-c"}},
    {"DragOutWithoutValuePassesThrough", {}, App(), 100, OUTSIDE, {"down 220,10", "up 100,10"}, {}},
    // After a hold the drag-out action runs as well.
    {"HoldThenDragOutRunsBothActions", {{L"Tab and Hold", 3}, {L"Gesture", 2}}, App(), 300, OUTSIDE,
     {"down 220,10", "up 0,0"}, {"-m", ""}},
};

class GestureTable : public testing::TestWithParam<GestureCase> {};

TEST_P(GestureTable, TaskbarSeesEachEventAndTheSwitcherStartsWithItsSwitch)
{
    const GestureCase& c = GetParam();
    TaskbarBench bench;
    bench.registry = c.registry;
    bench.foreground = c.foreground;

    bench.Gesture(INSIDE, c.heldMs, c.release);

    EXPECT_EQ(bench.taskbarSaw, c.taskbarSaw);
    EXPECT_EQ(bench.started, c.started);
    EXPECT_FALSE(bench.machine.Pressed());
    EXPECT_FALSE(bench.machine.HoldFired());
}

INSTANTIATE_TEST_SUITE_P(Gestures, GestureTable, testing::ValuesIn(GESTURE_CASES),
                         [](const testing::TestParamInfo<GestureCase>& info) { return info.param.name; });

// The two waits add up to 300 ms, yet the start is logged at 200, when the timer fired. It comes
// before the release, and the missing value is stored as 2.
TEST(GestureMachine, HoldStartsWhileStillPressedAndWritesMissingValue)
{
    TaskbarBench bench;
    bench.Press(INSIDE);
    bench.Wait(199);
    EXPECT_TRUE(bench.started.empty());
    bench.Wait(101);
    ASSERT_EQ(bench.started, std::vector<std::string>{""});
    EXPECT_EQ(bench.startedAtMs, std::vector<int>{200});
    EXPECT_TRUE(bench.machine.Pressed());
    EXPECT_TRUE(bench.machine.HoldLaunched());
    EXPECT_EQ(bench.writes, (std::vector<std::pair<std::wstring, std::uint32_t>>{{L"Tab and Hold", 2}}));

    bench.Release(INSIDE);
    EXPECT_FALSE(bench.machine.HoldLaunched());
}

TEST(GestureMachine, ValuesAreReadAtEveryGestureAndPresentOnesAreNotWritten)
{
    TaskbarBench bench;
    bench.registry[L"Tab and Hold"] = 3;
    bench.Gesture(INSIDE, 300, INSIDE);
    bench.registry[L"Tab and Hold"] = 1;
    bench.Gesture(INSIDE, 300, INSIDE);
    EXPECT_EQ(bench.started, (std::vector<std::string>{"-m", "-c"}));
    EXPECT_TRUE(bench.writes.empty());
}

// The second gesture's press is passed on, but its release in the corner still counts as a tap:
// the real release is held back, code 2 starts the switcher and the posted "up 0,0" follows.
TEST(GestureMachine, TouchesOutsideTheCornerGoStraightThrough)
{
    TaskbarBench bench;
    bench.registry = {{L"Tab", 2}, {L"Tab and Hold", 2}, {L"Gesture", 2}};
    bench.Gesture(OUTSIDE, 500, OUTSIDE);
    bench.Gesture(OUTSIDE, 100, INSIDE); // press outside, release in the corner: a tap without press
    EXPECT_EQ(bench.taskbarSaw,
              (std::vector<std::string>{"down 100,10", "up 100,10", "down 100,10", "up 0,0"}));
    EXPECT_EQ(bench.started, std::vector<std::string>{""});
}

TEST(GestureMachine, PressWhileAHoldIsUnreleasedIsSwallowed)
{
    // The release of a hold can go missing (capture taken elsewhere); the next
    // press in the corner then only ends that hold.
    TaskbarBench bench;
    // Code 0 keeps the hold from starting anything, so the log holds just the first press.
    bench.registry[L"Tab and Hold"] = 0;
    bench.Press(INSIDE);
    bench.Wait(250);
    ASSERT_TRUE(bench.machine.HoldFired());
    bench.Press(INSIDE);
    EXPECT_EQ(bench.taskbarSaw, std::vector<std::string>{"down 220,10"});
    EXPECT_FALSE(bench.machine.Pressed());
}

TEST(GestureMachine, OnlyAPressFromInputHasItsReleaseWatched)
{
    TaskbarBench bench;
    // These calls go to the machine directly, so the bench neither logs their responses nor
    // delivers posted releases.
    bench.machine.OnButtonDown(INSIDE, PressSource::Posted);
    EXPECT_TRUE(bench.machine.Pressed());
    EXPECT_FALSE(bench.machine.WatchesRelease());
    bench.machine.OnButtonUp(INSIDE);

    bench.machine.OnButtonDown(INSIDE, PressSource::Input);
    EXPECT_TRUE(bench.machine.WatchesRelease());
    bench.machine.OnButtonUp(OUTSIDE);
    EXPECT_FALSE(bench.machine.WatchesRelease());
    bench.machine.OnButtonDown(OUTSIDE, PressSource::Input);
    EXPECT_FALSE(bench.machine.WatchesRelease());
}

// An empty title with a Dialog class would block a close. Codes 3 and 2 start the switcher all the
// same.
TEST(GestureMachine, ForegroundIsOnlyConsultedForClose)
{
    TaskbarBench bench;
    bench.foreground = {false, L"", L"Dialog"};
    bench.registry = {{L"Tab", 3}, {L"Gesture", 2}};
    bench.Gesture(INSIDE, 100, INSIDE);
    bench.Gesture(INSIDE, 100, OUTSIDE);
    EXPECT_EQ(bench.started, (std::vector<std::string>{"-m", ""}));
}

struct AreaCase {
    int width;
    int height;
    Rect area;
};

// The corner is a square of 26 pixels times the scale, set against the right edge. A height of 640
// gives scale 2, so the left edge is 480 - 52 = 428; a height of 240 gives scale 1, and 320 - 26 =
// 294.
TEST(HotArea, FollowsScreenWidthAndStartUpScale)
{
    const AreaCase cases[] = {
        {240, 320, {214, 0, 240, 26}},
        {480, 640, {428, 0, 480, 52}},
        {320, 240, {294, 0, 320, 26}},
        {640, 480, {588, 0, 640, 52}},
        {240, 240, {214, 0, 240, 26}},
    };
    for (const AreaCase& c : cases) {
        TaskbarBench bench(c.width, c.height);
        EXPECT_EQ(bench.machine.HotArea(), c.area) << c.width << "x" << c.height;
    }
}

// Left and top edges belong to the area, right and bottom don't. Of the five points just the first
// two start the switcher; x 213, x 240 and y 26 each miss by one pixel.
TEST(HotArea, EdgesAreHalfOpen)
{
    TaskbarBench bench;
    bench.registry[L"Tab"] = 2;
    for (Point p : {Point{214, 0}, Point{239, 25}, Point{213, 0}, Point{240, 0}, Point{214, 26}})
        bench.Gesture(p, 50, p);
    EXPECT_EQ(bench.started, (std::vector<std::string>{"", ""}));
}

TEST(HotArea, RotationResetMovesTheAreaKeepingTheScale)
{
    TaskbarBench bench(480, 640);
    // Another setting change leaves the area alone even though it brings a new width; the reset
    // below moves it to 640 - 52 = 588.
    bench.machine.OnSettingChange(0x1234, 640);
    EXPECT_EQ(bench.machine.HotArea(), (Rect{428, 0, 480, 52}));

    const HookResponse response = bench.machine.OnSettingChange(SETTINGCHANGE_RESET, 640);
    EXPECT_TRUE(response.passOn);
    EXPECT_EQ(bench.machine.HotArea(), (Rect{588, 0, 640, 52}));

    // A quarter-VGA start stays at scale 1 even on a larger screen.
    TaskbarBench small(240, 320);
    small.machine.OnDisplayChange(320);
    EXPECT_EQ(small.machine.HotArea(), (Rect{294, 0, 320, 26}));
}

} // namespace
