// Start-up benchmark, run by hand (bench.sh): the time from starting Flipdeck to
// its panel being painted, beside the same for a bare program that creates and
// paints one window of the panel's size. Warm runs, alternating, median ratio,
// with 5 and with 30 test windows behind the panel.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

constexpr int RUNS = 30;
constexpr COLORREF BLACK = RGB(0, 0, 0);

// Milliseconds from the start of exe until the pixel at the window's left edge,
// below the button bar, turns black; -1 when it never does.
double TimeToPaint(const std::wstring& exe, const std::wstring& args, POINT probe, const std::wstring& exeName)
{
    LARGE_INTEGER frequency, start, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    e2e::Process process;
    if (!process.Start(exe, args))
        return -1;
    double elapsed = -1;
    for (;;) {
        ::QueryPerformanceCounter(&now);
        const double ms = 1000.0 * (now.QuadPart - start.QuadPart) / frequency.QuadPart;
        if (e2e::ScreenPixel(probe.x, probe.y) == BLACK) {
            elapsed = ms;
            break;
        }
        if (ms > 10000)
            break;
    }
    process.Kill();
    e2e::KillProcessesNamed(exeName);
    // The screen goes back to what lay behind before the next run.
    e2e::WaitUntil([&] { return e2e::ScreenPixel(probe.x, probe.y) != BLACK; }, 2000);
    return elapsed;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main()
{
    const int s = e2e::ScreenScale();
    const SIZE screen = e2e::ScreenSize();
    e2e::ResetSuiteRegistry();
    e2e::Shell shell;
    if (!shell.Start()) {
        std::printf("no shell\n");
        return 1;
    }
    for (int windows : {5, 30}) {
        std::vector<e2e::TestWindow> specs;
        for (int i = 0; i < windows; ++i)
            specs.push_back(e2e::TestWindow{L"Window " + std::to_wstring(i)});
        e2e::TestApp apps;
        if (!apps.Start(specs)) {
            std::printf("no test windows\n");
            return 1;
        }
        // Rows shown: all tasks up to the screen's limit, as the layout computes them.
        const int listed = std::min(windows, screen.cy >= screen.cx ? 11 : 7);
        const int height = 23 * s + 20 * s * (1 + listed) + 45 * s;
        const POINT probe{screen.cx - 162 * s + s / 2, 23 * s + s / 2};
        const std::wstring bareArgs = std::to_wstring(162 * s) + L" " + std::to_wstring(height);
        std::vector<double> flipdeck, bare, ratios;
        // One warm-up run of each.
        TimeToPaint(e2e::ProgramPath(L"Flipdeck.exe"), L"", probe, L"Flipdeck.exe");
        TimeToPaint(e2e::DriverDir() + L"BarePanel.exe", bareArgs, probe, L"BarePanel.exe");
        for (int run = 0; run < RUNS; ++run) {
            const double f = TimeToPaint(e2e::ProgramPath(L"Flipdeck.exe"), L"", probe, L"Flipdeck.exe");
            const double b = TimeToPaint(e2e::DriverDir() + L"BarePanel.exe", bareArgs, probe, L"BarePanel.exe");
            if (f < 0 || b <= 0)
                continue;
            flipdeck.push_back(f);
            bare.push_back(b);
            ratios.push_back(f / b);
        }
        std::printf("%d windows: Flipdeck median %.1f ms, bare median %.1f ms, median ratio %.2f (%zu runs)\n",
                    windows, Median(flipdeck), Median(bare), Median(ratios), ratios.size());
        apps.Stop();
    }
    shell.Stop();
    return 0;
}
