// The monitor copied into a folder of its own, with the skin and sound folders
// missing or cut short: it still measures, without pictures, and warns through
// the system's message box before it ends a process.
#include <gtest/gtest.h>

#include "GaugewellRun.h"
#include "e2e.h"

namespace {

class GaugewellSkinless : public testing::TestWithParam<e2e::SkinCopy> {
protected:
    void TearDown() override
    {
        e2e::KillProcessesNamed(L"Gaugewell.exe");
        e2e::ResetSuiteRegistry();
    }
};

TEST_P(GaugewellSkinless, MeasuresAndWarnsThroughTheSystemBox)
{
    const std::wstring exe = e2e::CopyProgramAlone(L"Gaugewell.exe", GetParam());
    ASSERT_FALSE(exe.empty());
    e2e::Process load;
    ASSERT_TRUE(load.Start(e2e::DriverDir() + L"GaugeLoad.exe", L"idle"));
    GaugewellRun run;
    ASSERT_TRUE(run.Start(exe));
    GaugeRows rows;
    ASSERT_TRUE(run.WaitRows([&](const GaugeRows& r) { return r.IndexOf(load.Id()) >= 0; }, 5000, &rows));
    // Sorted by name the load process comes near the top, on the first page.
    e2e::Tap(run.ProcessHeader());
    ASSERT_TRUE(run.WaitRows([&](const GaugeRows& r) { return NamesSorted(r, true) && r.IndexOf(load.Id()) >= 0; },
                             5000, &rows));
    const int index = rows.IndexOf(load.Id());
    ASSERT_LT(index, 10);
    e2e::Tap(RowPoint(run, index));
    ASSERT_TRUE(run.WaitRows([&](const GaugeRows& r) { return r.selected == index && r.IndexOf(load.Id()) == index; },
                             5000, &rows))
        << "selected " << rows.selected << " of " << rows.rows.size() << ", wanted " << index;
    e2e::Tap(run.TerminateButton());

    HWND box = e2e::WaitForSystemBox(run.Proc().Id(), IDOK);
    ASSERT_NE(nullptr, box) << "no system message box";
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(load.WaitExit(5000));
    EXPECT_TRUE(run.Proc().Running());
}

INSTANTIATE_TEST_SUITE_P(SkinFolder, GaugewellSkinless, testing::Values(e2e::SkinCopy::Missing, e2e::SkinCopy::Damaged),
                         [](const testing::TestParamInfo<e2e::SkinCopy>& info) { return e2e::SkinCopyName(info.param); });

}  // namespace
