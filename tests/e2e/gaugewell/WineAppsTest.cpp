// Wine's own programs as processes of the monitor: it lists each by its
// executable's name.
#include <gtest/gtest.h>

#include "GaugewellRun.h"
#include "WineApps.h"

namespace {

TEST(GaugewellWineApps, ListsTheirProcesses)
{
    e2e::WineApp programs[e2e::WINE_PROGRAM_COUNT];
    for (int i = 0; i < e2e::WINE_PROGRAM_COUNT; ++i)
        ASSERT_TRUE(programs[i].Start(e2e::WINE_PROGRAMS[i])) << e2e::Narrow(e2e::WINE_PROGRAMS[i]);
    GaugewellRun monitor;
    ASSERT_TRUE(monitor.Start());
    GaugeRows rows;
    // The pid finds the row, then the names are compared in lower case, so case alone never fails
    // the match. One program missing or misnamed fails the whole poll, and WaitRows reads the log
    // again until ten seconds have passed.
    const bool listed = monitor.WaitRows([&](const GaugeRows& r) {
        for (int i = 0; i < e2e::WINE_PROGRAM_COUNT; ++i) {
            const int at = r.IndexOf(programs[i].process.Id());
            if (at < 0 || Lower(r.rows[at].name) != Lower(e2e::Narrow(e2e::WINE_PROGRAMS[i])))
                return false;
        }
        return true;
    }, 10000, &rows);
    // On a time-out, rows still holds the last poll's reading.
    EXPECT_TRUE(listed) << rows.rows.size() << " rows";
    e2e::KillProcessesNamed(L"Gaugewell.exe");
}

}  // namespace
