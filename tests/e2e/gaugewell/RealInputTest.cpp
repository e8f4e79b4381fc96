// The monitor used as a person uses it, with real taps and drags through the X
// server, while processes start, end and keep the processors busy.
#include <gtest/gtest.h>

#include <memory>

#include "GaugewellRun.h"

namespace {

constexpr DWORD CYCLE_MS = 2000;
constexpr int ROWS_PER_PAGE = 11; // 200 rows of list at 18 each, at every scale

POINT ValueHeader(const GaugewellRun& run)
{
    const int s = e2e::ScreenScale();
    return run.FramePoint(190 * s, 33 * s);
}

// A point on the list's scroll bar, y from the list's top.
POINT ScrollBarPoint(const GaugewellRun& run, int y)
{
    const int s = e2e::ScreenScale();
    return run.FramePoint(231 * s, 43 * s + y);
}

} // namespace

TEST(GaugewellRealInput, TwoBusyProgramsShareTheWholeMachineAndIdleStaysAtOrAboveZero)
{
    ASSERT_TRUE(e2e::RealInputAvailable());
    e2e::Process first, second;
    ASSERT_TRUE(first.Start(e2e::DriverDir() + L"GaugeLoad.exe", L"spin"));
    ASSERT_TRUE(second.Start(e2e::DriverDir() + L"GaugeLoad.exe", L"spin"));
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitRows([](const GaugeRows&) { return true; }, 3000));
    ASSERT_TRUE(e2e::RealTap(ValueHeader(run)));

    // Over a few full cycles (the machine is shared, so the figures are loose):
    // each busy program well below a whole machine, together no more than all of it.
    int checked = 0;
    int lastMerge = 0;
    GaugeRows rows;
    run.WaitRows(
        [&](const GaugeRows& r) {
            const int a = r.IndexOf(first.Id()), b = r.IndexOf(second.Id()), idle = r.IndexOf(0);
            if (r.merges < 3 || r.merges == lastMerge || a < 0 || b < 0 || idle < 0)
                return false;
            lastMerge = r.merges;
            rows = r;
            const double x = r.rows[a].cpu, y = r.rows[b].cpu;
            EXPECT_GT(x, 5.0);
            EXPECT_GT(y, 5.0);
            EXPECT_LT(x, 60.0);
            EXPECT_LT(y, 60.0);
            EXPECT_LE(x + y, 101.0);
            EXPECT_GE(r.rows[idle].cpu, 0.0);
            // Sorted by the tapped value, greatest first.
            for (size_t i = 1; i < r.rows.size(); ++i)
                EXPECT_GE(r.rows[i - 1].cpu, r.rows[i].cpu) << "row " << i;
            return ++checked == 3;
        },
        8 * CYCLE_MS + 3000);
    EXPECT_EQ(checked, 3);
}

TEST(GaugewellRealInput, TerminateEndsTheTappedProcessAfterTheRowsReorder)
{
    ASSERT_TRUE(e2e::RealInputAvailable());
    e2e::Process victim;
    ASSERT_TRUE(victim.Start(e2e::DriverDir() + L"GaugeLoad.exe", L"idle"));
    // Named to sort above the victim: each start pushes it down the list.
    LoadCopies above(L"AALoad.exe");
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitRows([](const GaugeRows&) { return true; }, 3000));
    ASSERT_TRUE(e2e::RealTap(run.ProcessHeader()));
    GaugeRows rows;
    ASSERT_TRUE(run.WaitRows([&](const GaugeRows& r) { return NamesSorted(r, true) && r.IndexOf(victim.Id()) >= 0; },
                             CYCLE_MS + 2000, &rows));
    const int tapped = rows.IndexOf(victim.Id());
    ASSERT_LT(tapped, ROWS_PER_PAGE);
    ASSERT_TRUE(e2e::RealTap(RowPoint(run, tapped)));
    ASSERT_TRUE(run.WaitRows([&](const GaugeRows& r) { return r.selected == r.IndexOf(victim.Id()); },
                             CYCLE_MS + 2000));

    // Between the tap on the row and the tap on Terminate the victim moves down;
    // the highlight moves with it.
    ASSERT_TRUE(above.Start(2));
    ASSERT_TRUE(run.WaitRows(
        [&](const GaugeRows& r) {
            const int i = r.IndexOf(victim.Id());
            return i > tapped && r.selected == i && r.IndexOf(above.All().back()->Id()) >= 0;
        },
        2 * CYCLE_MS + 2000, &rows))
        << "selected " << rows.selected << ", victim at " << rows.IndexOf(victim.Id());

    ASSERT_TRUE(e2e::RealTap(run.TerminateButton()));
    HWND box = WaitForWarning(run.Proc().Id());
    ASSERT_NE(box, nullptr);
    const std::string named = "GaugeLoad.exe (PID " + Hex8(victim.Id()) + ")";
    EXPECT_NE(run.Warning().find(named), std::string::npos) << run.Warning();

    // And again while the warning is open.
    const int before = run.Read().IndexOf(victim.Id());
    ASSERT_TRUE(above.Start(2));
    EXPECT_TRUE(run.WaitRows([&](const GaugeRows& r) { return r.IndexOf(victim.Id()) > before; }, 2 * CYCLE_MS + 2000));

    const int s = e2e::ScreenScale();
    const RECT r = e2e::WindowRect(box);
    ASSERT_TRUE(e2e::RealTap(POINT{r.left + 76 * s, r.bottom - 16 * s}));
    EXPECT_TRUE(victim.WaitExit(5000));
    for (auto& other : above.All())
        EXPECT_TRUE(other->Running());
}

TEST(GaugewellRealInput, FirstTapAfterChoosingAViewSelectsARow)
{
    ASSERT_TRUE(e2e::RealInputAvailable());
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    GaugeRows rows;
    ASSERT_TRUE(run.WaitRows([](const GaugeRows& r) { return r.rows.size() > 4; }, 3000, &rows));
    const int s = e2e::ScreenScale();
    ASSERT_TRUE(e2e::RealTap(run.FramePoint(103 * s, 14 * s)));
    HWND menu = nullptr;
    ASSERT_TRUE(e2e::WaitUntil([&] {
        menu = ::FindWindowW(L"#32768", nullptr);
        return menu && ::IsWindowVisible(menu);
    }));
    // Two items: "Mem Usage" is the lower half.
    const RECT m = e2e::WindowRect(menu);
    ASSERT_TRUE(e2e::RealTap(POINT{(m.left + m.right) / 2, m.top + (m.bottom - m.top) * 3 / 4}));
    ASSERT_TRUE(run.WaitRows([](const GaugeRows& r) { return r.view == "mem"; }, CYCLE_MS + 2000, &rows));

    ASSERT_TRUE(e2e::RealTap(RowPoint(run, 3)));
    EXPECT_TRUE(run.WaitRows([&](const GaugeRows& r) { return r.selected == 3 || r.merges > rows.merges + 1; },
                             2 * CYCLE_MS + 2000, &rows));
    EXPECT_EQ(rows.selected, 3);
}

TEST(GaugewellRealInput, DraggingTheThumbHoldsMergesAndTheBottomStaysWhenProcessesEnd)
{
    ASSERT_TRUE(e2e::RealInputAvailable());
    LoadCopies loads(L"GaugeIdle.exe");
    ASSERT_TRUE(loads.Start(8));
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    GaugeRows rows;
    ASSERT_TRUE(run.WaitRows(
        [&](const GaugeRows& r) { return r.merges >= 2 && r.IndexOf(loads.All().back()->Id()) >= 0; },
        3 * CYCLE_MS, &rows));
    const int count = static_cast<int>(rows.rows.size());
    ASSERT_GT(count, ROWS_PER_PAGE + 4);

    // Press on the thumb (at the top of the track) and hold it there, moved a little.
    const int s = e2e::ScreenScale();
    const int thumbLength = ROWS_PER_PAGE * 160 * s / count;
    ASSERT_TRUE(e2e::RealPress(ScrollBarPoint(run, 20 * s + thumbLength / 2)));
    ASSERT_TRUE(e2e::RealMoveTo(ScrollBarPoint(run, 20 * s + thumbLength / 2 + 2 * s)));
    // The monitor says when it holds its sampler: a merge under way has landed by then.
    ASSERT_TRUE(run.WaitRows([](const GaugeRows& r) { return r.paused; }, 5000, &rows));
    const int held = rows.merges;
    EXPECT_TRUE(e2e::HoldsFor([&] { return run.Read().merges == held; }, 2 * CYCLE_MS + 1000))
        << "merged while the thumb was held";

    // Down past the end of the track, then let go: the last page, and merges again.
    ASSERT_TRUE(e2e::RealMoveTo(ScrollBarPoint(run, 199 * s)));
    ASSERT_TRUE(e2e::RealRelease(ScrollBarPoint(run, 199 * s)));
    ASSERT_TRUE(run.WaitRows([&](const GaugeRows& r) { return r.merges > held; }, CYCLE_MS + 2000, &rows));
    EXPECT_EQ(rows.top, static_cast<int>(rows.rows.size()) - ROWS_PER_PAGE);

    // Processes end while the list shows its last page: it keeps showing the last page.
    std::vector<DWORD> ended;
    for (int i = 0; i < 3; ++i) {
        ended.push_back(loads.All()[i]->Id());
        loads.All()[i]->Kill();
    }
    ASSERT_TRUE(run.WaitRows(
        [&](const GaugeRows& r) {
            for (DWORD id : ended)
                if (r.IndexOf(id) >= 0)
                    return false;
            return true;
        },
        2 * CYCLE_MS + 2000, &rows));
    EXPECT_GT(rows.top, 0);
    EXPECT_EQ(rows.top, static_cast<int>(rows.rows.size()) - ROWS_PER_PAGE);
}
