// The task switcher over 200 windows: the panel stays on the screen and Close
// All empties it.
#include <gtest/gtest.h>

#include "Load.h"

TEST(FlipdeckLoad, PanelOverTwoHundredWindowsFitsAndCloseAllClosesThemAll)
{
    const soak::PanelLoad r = soak::RunPanelLoad(200);
    ASSERT_TRUE(r.started);
    ASSERT_TRUE(r.opened);
    EXPECT_TRUE(r.fits) << r.rect.top << ".." << r.rect.bottom << " on a screen " << r.screen.cy << " high";
    EXPECT_EQ(r.closed, 200);
    EXPECT_TRUE(r.appEnded);
    EXPECT_TRUE(r.panelClosed);
}
