// Run by hand: unit_flipdeck_tasks --gtest_also_run_disabled_tests --gtest_filter='*Benchmark*'
#include "flipdeck/core/TaskList.h"

#include "FakeWindowSystem.h"

#include <chrono>
#include <cstdio>

#include <gtest/gtest.h>

namespace {

TEST(TaskListBenchmark, DISABLED_FourHundredWindows)
{
    FakeWindowSystem ws;
    // A realistic mix: most windows qualify, some share titles, some are excluded.
    for (WindowId id = 1; id <= 400; ++id) {
        // Ids 301 to 400 repeat the titles of 1 to 100. As 300 is no multiple of 7, their class
        // numbers differ, so these pairs are candidates for the rule that skips a later window of
        // the same title and another class.
        FakeWindow& w = ws.Add(id, L"Application window " + std::to_wstring(id % 300), L"Class" + std::to_wstring(id % 7));
        w.processId = static_cast<ProcessId>(id);
        w.visible = id % 10 != 0;
        if (id % 13 == 0)
            w.className = L"Static";
        ws.modulePaths[w.processId] = L"\\Program Files\\App" + std::to_wstring(id) + L"\\app.exe";
    }
    ws.Index();
    // Process 1 becomes the shell, and its window has no OK button.
    ws.modulePaths[1] = L"\\Windows\\shell32.exe";
    constexpr int rounds = 200;
    std::size_t listed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        listed += BuildTaskList(ws).size();
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    // With 400 windows, 80000 us over 200 rounds is 400 us per list and 100 us per hundred
    // windows.
    const double perHundred = elapsed.count() / rounds / 4;
    std::printf("BuildTaskList over 400 windows (%zu tasks): %.1f us per 100 windows\n", listed / rounds, perHundred);
    EXPECT_LT(perHundred, 1000.0);
}

}  // namespace
