// Start-up benchmark, run by hand (scripts/bench/panel-start.sh): the time from
// starting Flipdeck to its panel being on the screen, against the same for a
// bare program that creates and paints one window of the panel's size. Each
// pair of runs gives one ratio; a round is the median ratio of its pairs, with
// 5 and with 30 test windows behind the panel.
//   flipdeck_panel_bench.exe FOLDER [ROUNDS [PAIRS]]
// FOLDER holds Flipdeck.exe (with its interfaces\) and BarePanel.exe.
// BENCH_CONTROL=1 adds, per round, the bare program against itself: the
// spread the bench shows between identical programs.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ShellContract.h"
#include "e2e.h"
#include "flipdeck/core/PanelLayout.h"

namespace {

constexpr int DEFAULT_ROUNDS = 3;
constexpr int DEFAULT_PAIRS = 30;
constexpr DWORD PAINT_TIMEOUT_MS = 10000;
// Between runs the shell shows its taskbar again and redraws: the next run
// starts once the screen has stayed as it was for this long.
constexpr DWORD SETTLE_MS = 150;
constexpr COLORREF BLACK = RGB(0, 0, 0);

struct Program {
    std::wstring path;
    std::wstring args;
    std::wstring exeName;
};

double NowMs()
{
    LARGE_INTEGER frequency, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool TaskbarShown()
{
    const HWND taskbar = ::FindWindowW(TASKBAR_CLASS, nullptr);
    return taskbar && ::IsWindowVisible(taskbar);
}

// Milliseconds from the start of the program until the probe pixel (on the
// panel's left frame line, below the taskbar) turns black; -1 when it never
// does. The screen is polled every millisecond, so the bench's own reads of
// it take little from the program measured.
double TimeToPaint(const Program& program, POINT probe)
{
    e2e::WaitUntilSteady([&] { return TaskbarShown() && e2e::ScreenPixel(probe.x, probe.y) != BLACK; }, SETTLE_MS,
                         5000);
    const double start = NowMs();
    e2e::Process process;
    if (!process.Start(program.path, program.args))
        return -1;
    double elapsed = -1;
    HDC screen = ::GetDC(nullptr);
    for (;;) {
        const double ms = NowMs() - start;
        if (::GetPixel(screen, probe.x, probe.y) == BLACK) {
            elapsed = ms;
            break;
        }
        if (ms > PAINT_TIMEOUT_MS)
            break;
        ::Sleep(1);
    }
    ::ReleaseDC(nullptr, screen);
    process.Kill();
    e2e::KillProcessesNamed(program.exeName);
    return elapsed;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Round {
    std::vector<double> first, second, ratios;
};

// Pairs of runs, the order turned at every pair so neither program always runs
// right after the other.
Round MeasurePairs(const Program& a, const Program& b, POINT probe, int pairs)
{
    Round round;
    TimeToPaint(a, probe);
    TimeToPaint(b, probe);
    for (int pair = 0; pair < pairs; ++pair) {
        double ta = -1;
        double tb = -1;
        if (pair % 2 == 0) {
            ta = TimeToPaint(a, probe);
            tb = TimeToPaint(b, probe);
        } else {
            tb = TimeToPaint(b, probe);
            ta = TimeToPaint(a, probe);
        }
        if (ta <= 0 || tb <= 0)
            continue;
        round.first.push_back(ta);
        round.second.push_back(tb);
        round.ratios.push_back(ta / tb);
    }
    return round;
}

// The machine's load averages, where the system shows them (Wine maps the
// Linux root to Z:).
std::string LoadAverage()
{
    std::string text;
    if (FILE* file = _wfopen(L"Z:\\proc\\loadavg", L"r")) {
        char line[128] = "";
        if (std::fgets(line, sizeof line, file))
            text = line;
        std::fclose(file);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text.empty() ? "unknown" : text;
}

int ArgOr(int argc, char** argv, int index, int fallback)
{
    return argc > index && std::atoi(argv[index]) > 0 ? std::atoi(argv[index]) : fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::printf("usage: flipdeck_panel_bench FOLDER [ROUNDS [PAIRS]]\n");
        return 2;
    }
    const std::wstring folder = e2e::Widen(argv[1]) + L"\\";
    const int rounds = ArgOr(argc, argv, 2, DEFAULT_ROUNDS);
    const int pairs = ArgOr(argc, argv, 3, DEFAULT_PAIRS);
    const char* control = std::getenv("BENCH_CONTROL");
    const bool withControl = control && std::string(control) == "1";

    const int s = e2e::ScreenScale();
    const SIZE screen = e2e::ScreenSize();
    e2e::ResetSuiteRegistry();
    e2e::Shell shell;
    if (!shell.Start()) {
        std::printf("no shell\n");
        return 1;
    }
    // Left frame line of the panel, in the first row below the taskbar.
    const POINT probe{screen.cx - PANEL_WIDTH * s, 30 * s};
    std::printf("screen %ldx%ld, %d rounds of %d pairs; time from start to painted, median per round\n", screen.cx,
                screen.cy, rounds, pairs);
    std::vector<double> worst(2, 0);
    const int taskCounts[] = {5, 30};
    for (int r = 1; r <= rounds; ++r) {
        for (int t = 0; t < 2; ++t) {
            const int tasks = taskCounts[t];
            std::vector<e2e::TestWindow> specs;
            for (int i = 0; i < tasks; ++i)
                specs.push_back(e2e::TestWindow{L"Window " + std::to_wstring(i)});
            e2e::TestApp apps;
            if (!apps.Start(specs)) {
                std::printf("no test windows\n");
                return 1;
            }
            // The bare window takes the panel's place and size for this many tasks.
            const PanelLayout layout = ComputeLayout(PanelSettings{}, tasks, s, screen.cx, screen.cy > screen.cx);
            const Program flipdeck{folder + L"Flipdeck.exe", L"", L"Flipdeck.exe"};
            const Program bare{folder + L"BarePanel.exe",
                               std::to_wstring(layout.window.Width()) + L" " + std::to_wstring(layout.window.Height()),
                               L"BarePanel.exe"};
            const std::string loadBefore = LoadAverage();
            const Round round = MeasurePairs(flipdeck, bare, probe, pairs);
            const double ratio = Median(round.ratios);
            worst[t] = std::max(worst[t], ratio);
            std::printf("round %d, %2d tasks: Flipdeck %6.1f ms, bare %6.1f ms, ratio %.3f (%zu pairs; load %s -> %s)\n",
                        r, tasks, Median(round.first), Median(round.second), ratio, round.ratios.size(),
                        loadBefore.c_str(), LoadAverage().c_str());
            if (withControl) {
                const Round same = MeasurePairs(bare, bare, probe, pairs);
                std::printf("round %d, %2d tasks: control, bare against bare: ratio %.3f (%zu pairs)\n", r, tasks,
                            Median(same.ratios), same.ratios.size());
            }
            std::fflush(stdout);
            apps.Stop();
        }
    }
    std::printf("worst round: %.3f with 5 tasks, %.3f with 30 tasks\n", worst[0], worst[1]);
    shell.Stop();
    return 0;
}
