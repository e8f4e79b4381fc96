// The test bed itself: the stand-in shell's windows, its message log, the test
// application's log, and input reaching windows at the intended points.
#include <gtest/gtest.h>

#include "base/ShellContract.h"
#include "e2e.h"

using namespace e2e;

// The bar and the Today window must meet without a gap or overlap: the bar's bottom and Today's
// top are both 26 times the scale, so at scale 2 both are 52.
TEST(StandInShell, CoversTheScreenWithTaskbarAndToday)
{
    Shell shell;
    ASSERT_TRUE(shell.Start());
    SIZE screen = ScreenSize();
    int s = ScreenScale();
    RECT bar = WindowRect(shell.Taskbar());
    RECT today = WindowRect(shell.Today());
    EXPECT_EQ(0, bar.left);
    EXPECT_EQ(0, bar.top);
    EXPECT_EQ(screen.cx, bar.right);
    EXPECT_EQ(26 * s, bar.bottom);
    EXPECT_EQ(26 * s, today.top);
    EXPECT_EQ(screen.cy, today.bottom);
    EXPECT_EQ(L"Desktop", WindowTitle(shell.Today()));
}

TEST(StandInShell, StaysDrawnOverAnApplicationThatComesForward)
{
    Shell shell;
    ASSERT_TRUE(shell.Start());
    SIZE screen = ScreenSize();
    int s = ScreenScale();
    // The top edge, between the start text and the clock.
    POINT probe{screen.cx / 2, 2 * s};
    // Read before the application starts, so this is the taskbar's own colour at that point. Both
    // later checks compare with it.
    COLORREF bar = ScreenPixel(probe.x, probe.y);
    TestApp app;
    ASSERT_TRUE(app.Start({{L"Cover", L"TestAppWindow", 0}, {L"Full", L"TestAppWindow", 0}}));
    HWND cover = app.Window(0), full = app.Window(1);
    // Stretches the window over the top of the screen at full width, so it covers the probe point,
    // and then waits for the foreground to change. The test needs this twice: once over the plain
    // taskbar and once to end the full-screen state.
    auto bringCoverForward = [&] {
        ::SetWindowPos(cover, HWND_TOP, 0, 0, screen.cx, 120 * s, SWP_SHOWWINDOW);
        ::SetForegroundWindow(cover);
        return WaitUntil([&] { return ::GetForegroundWindow() == cover; });
    };
    ASSERT_TRUE(bringCoverForward());
    // Coming to the front and being drawn are separate events, so the pixel is polled for up to 3
    // seconds instead of read once.
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(probe.x, probe.y) == bar; }, 3000))
        << "the application's window is drawn over the taskbar";

    // A full-screen window hides the taskbar as it comes up; once another comes
    // forward the taskbar is back, and on top.
    const UINT fullScreen = ::RegisterWindowMessageW(SHELL_FULL_SCREEN_MESSAGE);
    const WPARAM HIDE_TASKBAR = 0x0002;
    ::PostMessageW(shell.Taskbar(), fullScreen, HIDE_TASKBAR, reinterpret_cast<LPARAM>(full));
    // The request is posted, so the shell acts on it some time after the call returns. Waiting
    // here proves the taskbar was really hidden before the test checks that it comes back.
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(shell.Taskbar()); }));
    ::SetForegroundWindow(full);
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == full; }));
    // The shell gives the taskbar back once it has seen the full-screen window in
    // front on its 100 ms check and then another one there.
    ASSERT_TRUE(WaitForLine(shell.LogPath(), "FULLSCREEN SEEN"));
    ASSERT_TRUE(bringCoverForward());
    // Being visible says nothing about the stacking order, which is why the pixel is compared once
    // more after this.
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(shell.Taskbar()) != FALSE; }));
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(probe.x, probe.y) == bar; }, 3000))
        << "the taskbar came back under the application's window";
}

TEST(StandInShell, LogsTapsReachingTheTaskbar)
{
    Shell shell;
    ASSERT_TRUE(shell.Start());
    int s = ScreenScale();
    // Near the right end and inside the bar's height of 26 units. On a screen 240 wide at scale 1
    // this is the point 235, 10.
    POINT corner{ScreenSize().cx - 5 * s, 10 * s};
    Tap(corner);
    char down[64], up[64];
    // The bar starts at 0, 0, so its client coordinates equal the screen coordinates of the tap.
    // The number after the name is the message's wParam: 1 while the left button is held, 0 once
    // it is up. The example point gives "LBUTTONDOWN 1 235 10".
    std::snprintf(down, sizeof(down), "LBUTTONDOWN 1 %ld %ld", corner.x, corner.y);
    std::snprintf(up, sizeof(up), "LBUTTONUP 0 %ld %ld", corner.x, corner.y);
    EXPECT_TRUE(WaitForLine(shell.LogPath(), down));
    EXPECT_TRUE(WaitForLine(shell.LogPath(), up));
}

TEST(TestApplication, RecordsCloseActivateAndMinimise)
{
    Shell shell;
    ASSERT_TRUE(shell.Start());
    TestApp app;
    // The third value is expected to end up in the window's extended style, which is read back
    // below.
    ASSERT_TRUE(app.Start({{L"Notes", L"NotesClass", 0}, {L"Calc", L"Dialog", 0x80000000}}));
    HWND calc = app.Window(1);
    ASSERT_TRUE(calc);
    EXPECT_EQ(calc, ::GetForegroundWindow());
    EXPECT_EQ(0x80000000u, static_cast<DWORD>(::GetWindowLongW(calc, GWL_EXSTYLE)) & 0x80000000u);
    EXPECT_EQ(L"Dialog", WindowClass(calc));

    ::PostMessageW(calc, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(calc));
    ::PostMessageW(calc, WM_CLOSE, 0, 0);
    ::ShowWindow(app.Window(0), SW_MINIMIZE);
    // Posted messages are handled in order and WM_CLOSE was the last one for this window. Once the
    // window is gone, both have been handled and its log can be read once without polling.
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(calc); }));
    std::vector<std::string> lines = app.LinesOf(1);
    auto close = std::find(lines.begin(), lines.end(), "CLOSE");
    auto activate = std::find(lines.begin(), lines.end(), "ACTIVATE 0 self");
    EXPECT_NE(lines.end(), close);
    // This also fails when the activation line is missing: the search then gives the end of the
    // list, which is not before any line.
    EXPECT_LT(activate, close);
    // The other window's end proves nothing about this one, so its log is polled.
    EXPECT_TRUE(WaitUntil([&] { return HasLine(app.LinesOf(0), "MINIMIZE"); }));
    ::PostMessageW(app.Window(0), WM_CLOSE, 0, 0);
    // With both windows closed the application has to end by itself.
    EXPECT_TRUE(app.Proc().WaitExit(5000));
}

TEST(RealInput, TapsAndKeysArriveThroughTheXServer)
{
    // When real input is not available the test fails here; it is not skipped.
    ASSERT_TRUE(RealInputReady());
    Shell shell;
    ASSERT_TRUE(shell.Start());
    TestApp app;
    ASSERT_TRUE(app.Start({{L"Typing", L"TestAppWindow", 0}}));
    int s = ScreenScale();
    POINT corner{ScreenSize().cx - 5 * s, 10 * s};
    ASSERT_TRUE(RealTap(corner));
    char down[64], up[64];
    std::snprintf(down, sizeof(down), "LBUTTONDOWN 1 %ld %ld", corner.x, corner.y);
    std::snprintf(up, sizeof(up), "LBUTTONUP 0 %ld %ld", corner.x, corner.y);
    EXPECT_TRUE(WaitForLine(shell.LogPath(), down));
    EXPECT_TRUE(WaitForLine(shell.LogPath(), up));

    // Keys go to the window that has the focus, so the application is tapped in its middle and
    // must be in front before the key is sent.
    RECT window = WindowRect(app.Window(0));
    ASSERT_TRUE(RealTap({(window.left + window.right) / 2, (window.top + window.bottom) / 2}));
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == app.Window(0); }));
    ASSERT_TRUE(RealKey("x"));
    // 88 is the virtual key code of the X key, the same for a small and a capital letter.
    EXPECT_TRUE(WaitUntil([&] { return HasLine(app.LinesOf(0), "KEYDOWN 88"); }));
}

// Last: a virtual desktop keeps the turned size until the driver exits.
TEST(StandInShellTurning, LaysOutAgainAndTellsEveryWindow)
{
    Shell shell;
    ASSERT_TRUE(shell.Start());
    SIZE before = ScreenSize();
    // A rotation: the same screen, the other way round.
    SIZE turned = before.cx < before.cy ? SIZE{before.cy, before.cx} : SIZE{before.cx, before.cy};
    // For example, a screen of 240 by 320 becomes 320 by 240.
    ASSERT_TRUE(SetScreenSize(turned.cx, turned.cy));
    EXPECT_TRUE(WaitForLine(shell.LogPath(), "SETTINGCHANGE 12290"));
    // Today's rectangle is read once after this, so the wait for the bar's new width has to come
    // first.
    EXPECT_TRUE(WaitUntil([&] { return WindowRect(shell.Taskbar()).right == turned.cx; }));
    RECT today = WindowRect(shell.Today());
    EXPECT_EQ(turned.cy, today.bottom);
    // The checks after the size change use EXPECT, so a failed one still lets the test reach this
    // call.
    RestoreScreenSize();
}
