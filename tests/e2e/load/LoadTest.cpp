// The task switcher over 200 windows and the monitor over 100 extra processes:
// the panel stays on the screen and Close All empties it; the monitor keeps its
// 2-second rhythm.
#include <gtest/gtest.h>

#include "tests/e2e/soak/Load.h"

TEST(Load, PanelOverTwoHundredWindowsFitsAndCloseAllClosesThemAll)
{
    const soak::PanelLoad r = soak::RunPanelLoad(200);
    ASSERT_TRUE(r.started);
    ASSERT_TRUE(r.opened);
    EXPECT_TRUE(r.fits) << r.rect.top << ".." << r.rect.bottom << " on a screen " << r.screen.cy << " high";
    EXPECT_EQ(r.closed, 200);
    EXPECT_TRUE(r.appEnded);
    EXPECT_TRUE(r.panelClosed);
}

TEST(Load, MonitorKeepsItsRhythmWithAHundredExtraProcesses)
{
    const soak::GaugeLoad r = soak::RunGaugeLoad(100, 8);
    // The rhythm is what is measured; a start the system refused twice is no fault of the monitor.
    ASSERT_GE(r.started, 98);
    ASSERT_TRUE(r.monitorStarted);
    ASSERT_EQ(r.gaps.size(), 8u);
    EXPECT_NEAR(r.Mean(), 2000, 200);
    EXPECT_LE(r.Max(), 3000u);
}
