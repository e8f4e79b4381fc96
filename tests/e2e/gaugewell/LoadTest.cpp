// The monitor over 100 extra processes keeps its 2-second rhythm.
#include <gtest/gtest.h>

#include "Load.h"

TEST(GaugewellLoad, KeepsItsRhythmWithAHundredExtraProcesses)
{
    const soak::GaugeLoad r = soak::RunGaugeLoad(100, 8);
    // The rhythm is what is measured; a start the system refused twice is no fault of the monitor.
    ASSERT_GE(r.started, 98);
    ASSERT_TRUE(r.monitorStarted);
    ASSERT_EQ(r.gaps.size(), 8u);
    EXPECT_NEAR(r.Mean(), 2000, 200);
    EXPECT_LE(r.Max(), 3000u);
}
