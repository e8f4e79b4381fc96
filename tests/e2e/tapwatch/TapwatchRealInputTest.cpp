// Tapwatch under a person's gestures: real X input on the virtual screen, so
// the taskbar's capture, double-clicks and the window manager act as they do
// for a stylus. Each case checks what reached the taskbar's own procedure and
// what the recorder beside Tapwatch was started with.
#include "TapwatchFixture.h"

namespace {

using namespace tapwatch_e2e;
using Lines = std::vector<std::string>;

constexpr DWORD HOLD_MS = 200;
constexpr DWORD UNHOOK_LIMIT_MS = 1000;
constexpr int DRAG_STEPS = 4; // 20 ms apart: a quick drag

// Whether a press comes as a double-click depends on the last press the
// taskbar's process saw; where that is not under test, both are a press.
Lines AsPresses(Lines lines)
{
    const std::string dbl = "LBUTTONDBLCLK";
    for (std::string& line : lines) {
        if (line.compare(0, dbl.size(), dbl) == 0)
            line.replace(0, dbl.size(), "LBUTTONDOWN");
    }
    return lines;
}

class RealTapwatch : public TapwatchFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e2e::RealInputReady());
        TapwatchFixture::SetUp();
    }

    // Press in the corner, keep the stylus down until the recorder shows the
    // hold's start, then lift it.
    void HoldUntilStarted(const PrivateFolder& folder, size_t starts)
    {
        ASSERT_TRUE(e2e::RealPress(m_corner));
        EXPECT_TRUE(folder.WaitForStarts(starts, 10000)) << "nothing started while the stylus was down";
        ASSERT_TRUE(e2e::RealRelease(m_corner));
    }
};

TEST_F(RealTapwatch, TapAndHold)
{
    PrivateFolder folder;
    ASSERT_TRUE(folder.Create(L"tapwatch-real-tap"));
    StartTapwatch(folder.Path(L"Tapwatch.exe"));
    StartFront({L"Notes"});
    PutFlipdeck(L"Tab", 3);

    ASSERT_TRUE(e2e::RealTap(m_corner));
    ASSERT_TRUE(folder.WaitForStarts(1));
    EXPECT_EQ(TaskbarButtons(true), (Lines{Down(m_corner), POSTED_UP}));

    m_shell.ClearLog();
    HoldUntilStarted(folder, 2);
    EXPECT_EQ(TaskbarButtons(true), (Lines{Down(m_corner), POSTED_UP}));
    EXPECT_EQ(folder.Starts(), (Lines{"START -m", "START"}));
}

// The real task switcher takes the foreground while the stylus is still down,
// and with it the release; the hook must see that release all the same.
TEST_F(RealTapwatch, HoldOpensThePanelAndItsReleaseStillEndsTheGesture)
{
    StartTapwatch();
    StartFront({L"Notes"});
    ASSERT_TRUE(e2e::RealPress(m_corner));
    HWND panel = e2e::WaitForWindow(L"FlipdeckPanel", nullptr, 10000);
    ASSERT_TRUE(panel) << "the hold did not open the panel";
    ASSERT_TRUE(e2e::RealRelease(m_corner));
    EXPECT_TRUE(e2e::WaitForLine(m_shell.LogPath(), POSTED_UP)) << "the hook never saw the release";

    // A tap on the application closes the panel and reaches the application.
    const RECT app = e2e::WindowRect(m_apps.Window(0));
    ASSERT_TRUE(e2e::RealTap({app.left + 10 * m_s, app.bottom - 10 * m_s}));
    ASSERT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(panel); }));
    EXPECT_EQ(m_apps.Window(0), ::GetForegroundWindow());

    // The next corner tap, once the panel has given the taskbar back, is a tap.
    ASSERT_TRUE(e2e::WaitUntil([&] { return ::IsWindowVisible(m_shell.Taskbar()) != FALSE; }));
    PutFlipdeck(L"Tab", 3);
    m_shell.ClearLog();
    ASSERT_TRUE(e2e::RealTap(m_corner));
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::HasLine(m_apps.LinesOf(0), "MINIMIZE"); }, 10000));
    EXPECT_EQ(AsPresses(TaskbarButtons(true)), (Lines{Down(m_corner), POSTED_UP}));
}

TEST_F(RealTapwatch, DragOutSidewaysAndDownIntoAnApplication)
{
    PrivateFolder folder;
    ASSERT_TRUE(folder.Create(L"tapwatch-real-drag"));
    StartTapwatch(folder.Path(L"Tapwatch.exe"));
    StartFront({L"Notes"});
    const RECT app = e2e::WindowRect(m_apps.Window(0));
    const POINT intoApp{(app.left + app.right) / 2, (app.top + app.bottom) / 2};
    ASSERT_GT(intoApp.y, 26 * m_s);

    // A drag slowed past 200 ms is also a hold; here the hold does nothing.
    PutFlipdeck(L"Tab and Hold", 0);
    // No action: the taskbar keeps the stylus and gets the release below it.
    ASSERT_TRUE(e2e::RealDrag(m_corner, intoApp, DRAG_STEPS));
    EXPECT_EQ(TaskbarButtons(true), (Lines{Down(m_corner), Up(intoApp)}));

    // Each check ends with a tap elsewhere, so no press below is a double-click.
    PutFlipdeck(L"Gesture", 1);
    m_shell.ClearLog();
    ASSERT_TRUE(e2e::RealDrag(m_corner, m_outside, DRAG_STEPS));
    ASSERT_TRUE(folder.WaitForStarts(1));
    EXPECT_EQ(TaskbarButtons(true), (Lines{Down(m_corner), POSTED_UP}));

    m_shell.ClearLog();
    ASSERT_TRUE(e2e::RealDrag(m_corner, intoApp, DRAG_STEPS));
    ASSERT_TRUE(folder.WaitForStarts(2));
    // A hold timer that a lost release had left running would start one more.
    EXPECT_TRUE(e2e::HoldsFor([&] { return folder.Starts().size() == 2; }, HOLD_MS + 100));
    EXPECT_EQ(TaskbarButtons(true), (Lines{Down(m_corner), POSTED_UP}));

    // The next tap in the corner is a tap.
    PutFlipdeck(L"Tab", 3);
    m_shell.ClearLog();
    ASSERT_TRUE(e2e::RealTap(m_corner));
    ASSERT_TRUE(folder.WaitForStarts(3));
    EXPECT_EQ(TaskbarButtons(true), (Lines{Down(m_corner), POSTED_UP}));
    EXPECT_EQ(folder.Starts(), (Lines{"START -c", "START -c", "START -m"}));
}

TEST_F(RealTapwatch, TapThenQuickHold)
{
    PrivateFolder folder;
    ASSERT_TRUE(folder.Create(L"tapwatch-real-quick"));
    StartTapwatch(folder.Path(L"Tapwatch.exe"));
    StartFront({L"Notes"});
    PutFlipdeck(L"Tab", 3);

    // 150 ms is inside the double-click time: the second press is a double-click.
    ASSERT_TRUE(e2e::RealTapThenPress(m_corner, 150));
    EXPECT_TRUE(folder.WaitForStarts(2, 10000)) << "nothing started while the stylus was down";
    ASSERT_TRUE(e2e::RealRelease(m_corner));
    EXPECT_EQ(TaskbarButtons(true), (Lines{Down(m_corner), POSTED_UP, DoubleDown(m_corner), POSTED_UP}));
    EXPECT_EQ(folder.Starts(), (Lines{"START -m", "START"}));
}

TEST_F(RealTapwatch, EndedByForceLeavesNoHook)
{
    PrivateFolder folder;
    ASSERT_TRUE(folder.Create(L"tapwatch-real-killed"));
    StartTapwatch(folder.Path(L"Tapwatch.exe"));
    PutFlipdeck(L"Tab", 3);
    m_tapwatch.Kill();
    EXPECT_TRUE(WaitUnhooked(m_shell.Taskbar(), UNHOOK_LIMIT_MS)) << "the subclass outlived Tapwatch";

    ASSERT_TRUE(e2e::RealTap(m_corner));
    EXPECT_EQ(TaskbarButtons(true), (Lines{Down(m_corner), Up(m_corner)}));
    EXPECT_TRUE(folder.Starts().empty());
}

TEST_F(RealTapwatch, SecondFolderReplacesAKilledCopyAndLeavesNothingBehind)
{
    PrivateFolder first, second;
    ASSERT_TRUE(first.Create(L"tapwatch-real-first"));
    ASSERT_TRUE(second.Create(L"tapwatch-real-second"));
    StartTapwatch(first.Path(L"Tapwatch.exe"));
    m_tapwatch.Kill();
    e2e::Process other;
    StartTapwatchProcess(other, second.Path(L"Tapwatch.exe"));

    // A second subclass under the first would add a posted release of its own.
    PutFlipdeck(L"Tab", 7);
    ASSERT_TRUE(e2e::RealTap(m_corner));
    EXPECT_EQ(TaskbarButtons(true), (Lines{Down(m_corner), Up(m_corner), POSTED_UP}));
    PutFlipdeck(L"Tab", 3);
    m_shell.ClearLog();
    ASSERT_TRUE(e2e::RealTap(m_corner));
    ASSERT_TRUE(second.WaitForStarts(1));
    EXPECT_EQ(TaskbarButtons(true), (Lines{Down(m_corner), POSTED_UP}));

    ASSERT_TRUE(PostExitKeys());
    ASSERT_TRUE(other.WaitExit(5000));
    ASSERT_TRUE(WaitUnhooked(m_shell.Taskbar(), UNHOOK_LIMIT_MS));
    m_shell.ClearLog();
    ASSERT_TRUE(e2e::RealTap(m_corner));
    EXPECT_EQ(TaskbarButtons(true), (Lines{Down(m_corner), Up(m_corner)}));
    EXPECT_TRUE(first.Starts().empty());
    EXPECT_EQ(second.Starts(), Lines{"START -m"});
}

TEST_F(RealTapwatch, StopSwitchEndsTheRunningCopy)
{
    PrivateFolder folder;
    ASSERT_TRUE(folder.Create(L"tapwatch-real-stop"));
    StartTapwatch(folder.Path(L"Tapwatch.exe"));
    PutFlipdeck(L"Tab", 3);

    e2e::Process stop;
    ASSERT_TRUE(stop.Start(folder.Path(L"Tapwatch.exe"), L"-stop"));
    DWORD code = 1;
    ASSERT_TRUE(stop.WaitExit(10000, &code));
    EXPECT_EQ(0u, code);
    code = 1;
    ASSERT_TRUE(m_tapwatch.WaitExit(0, &code)) << "-stop returned before the running copy ended";
    EXPECT_EQ(0u, code);
    EXPECT_EQ(nullptr, ::FindWindowW(HOOK_WINDOW_CLASS, nullptr));

    ASSERT_TRUE(e2e::RealTap(m_corner));
    EXPECT_EQ(TaskbarButtons(true), (Lines{Down(m_corner), Up(m_corner)}));
    EXPECT_TRUE(folder.Starts().empty());

    // Nothing left to stop.
    e2e::Process again;
    ASSERT_TRUE(again.Start(folder.Path(L"Tapwatch.exe"), L"-stop"));
    code = 1;
    ASSERT_TRUE(again.WaitExit(5000, &code));
    EXPECT_EQ(0u, code);
    EXPECT_EQ(nullptr, ::FindWindowW(HOOK_WINDOW_CLASS, nullptr));
}

} // namespace
