// The monitor's frame on each screen: its place between the taskbar and the
// menu bar, and minimising ends the program.
#include <gtest/gtest.h>

#include "GaugewellRun.h"

TEST(GaugewellFrame, SpansTheScreenBelowTheTaskbarAtEveryScale)
{
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    const SIZE screen = e2e::ScreenSize();
    const int s = e2e::ScreenScale();
    const bool landscape = screen.cx > screen.cy;
    const bool square = screen.cx == screen.cy;
    const RECT expected{0, 26 * s, (landscape ? 320 : 240) * s, (landscape || square ? 214 : 294) * s};
    RECT actual{};
    EXPECT_TRUE(e2e::WaitUntil([&] {
        actual = e2e::WindowRect(run.Frame());
        return EqualRect(&actual, &expected) != FALSE;
    }));
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

TEST(GaugewellFrame, MinimisingEndsTheProgram)
{
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    ::ShowWindow(run.Frame(), SW_MINIMIZE);
    DWORD code = 1;
    EXPECT_TRUE(run.Proc().WaitExit(5000, &code));
}

TEST(GaugewellFrame, TurningThePortraitScreenLaysTheFrameOutAgain)
{
    const SIZE screen = e2e::ScreenSize();
    if (screen.cx != 240 || screen.cy != 320)
        GTEST_SKIP() << "turns a 240 x 320 screen only";
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    e2e::ScreenSizeChange turn;
    ASSERT_TRUE(turn.Switch(320, 240));
    const RECT landscape{0, 26, 320, 214};
    RECT actual{};
    EXPECT_TRUE(e2e::WaitUntil([&] {
        actual = e2e::WindowRect(run.Frame());
        return EqualRect(&actual, &landscape) != FALSE;
    })) << actual.left << "," << actual.top << "," << actual.right << "," << actual.bottom;
}
