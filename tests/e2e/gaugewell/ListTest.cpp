// The monitor measuring real processes under Wine: CPU share of a spinning
// process and of work done in short-lived threads, committed memory and its
// repaint, the idle row, sorting by name and terminating the selected process
// after the warning, or saying why it cannot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "GaugewellRun.h"
#include "ScreenCapture.h"
#include "gaugewell/core/ProcessListModel.h"

#include <tlhelp32.h>

namespace {

constexpr UINT ID_VIEW_MEMORY = 32785;
constexpr DWORD CYCLE_MS = 2000;
constexpr int ROWS_PER_PAGE = 11; // 200 rows of list at 18 each, at every scale

double Processors()
{
    SYSTEM_INFO system{};
    ::GetSystemInfo(&system);
    return system.dwNumberOfProcessors > 0 ? system.dwNumberOfProcessors : 1;
}

// What a churning load says it has used: GetTickCount and processor time in 100 ns units.
struct ChurnReport {
    DWORD tick = 0;
    unsigned long long used = 0;
};

ChurnReport ReadChurnReport(const std::wstring& path)
{
    ChurnReport report;
    const std::vector<std::string> lines = e2e::ReadLines(path);
    if (!lines.empty()) {
        unsigned long tick = 0;
        if (std::sscanf(lines.front().c_str(), "%lu %llu", &tick, &report.used) == 2)
            report.tick = tick;
    }
    return report;
}

// Taps the first (OK) or second (Cancel) button of the open warning.
void AnswerWarning(HWND box, bool ok)
{
    const int s = e2e::ScreenScale();
    const RECT r = e2e::WindowRect(box);
    e2e::Tap(POINT{r.left + (ok ? 76 : 159) * s, r.bottom - 16 * s});
}

// The share of one processor a process had over the last cycle, from its
// threads' own times (Wine's process times leave other threads out).
class ProcessorShare {
public:
    explicit ProcessorShare(DWORD processId) : m_processId(processId) {}
    double LastCycle()
    {
        const DWORD now = ::GetTickCount();
        m_samples.push_back(Sample{now, ThreadTimes()});
        const Sample* then = nullptr;
        for (const Sample& s : m_samples)
            if (now - s.tick >= CYCLE_MS)
                then = &s;
        if (!then || now == then->tick)
            return 0;
        return static_cast<double>(m_samples.back().cpu - then->cpu) / 100.0 / (now - then->tick);
    }

private:
    struct Sample {
        DWORD tick;
        ULONGLONG cpu;
    };
    static ULONGLONG Ticks(const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }
    ULONGLONG ThreadTimes() const
    {
        ULONGLONG total = 0;
        HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        if (snapshot == INVALID_HANDLE_VALUE)
            return 0;
        THREADENTRY32 entry{sizeof(entry)};
        for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
            if (entry.th32OwnerProcessID != m_processId)
                continue;
            HANDLE thread = ::OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
            FILETIME created, exited, kernel, user;
            if (thread && ::GetThreadTimes(thread, &created, &exited, &kernel, &user))
                total += Ticks(kernel) + Ticks(user);
            if (thread)
                ::CloseHandle(thread);
        }
        ::CloseHandle(snapshot);
        return total;
    }
    DWORD m_processId;
    std::vector<Sample> m_samples;
};

// A load program beside the monitor, whose list is sorted by name so that the
// load comes on the first page.
struct LoadBesideMonitor {
    e2e::Process load;
    GaugewellRun run;
    bool Start(const std::wstring& args)
    {
        return load.Start(e2e::DriverDir() + L"GaugeLoad.exe", args) && run.Start() && run.SortByName();
    }
};

} // namespace

TEST(GaugewellList, SpinningProcessShowsItsShareOfTheMachine)
{
    const double processors = Processors();
    e2e::Process load;
    ASSERT_TRUE(load.Start(e2e::DriverDir() + L"GaugeLoad.exe", L"spin"));
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    // A full processor is 1 / processors of the machine. On a busy machine the
    // spinner gets less: the share shown must then follow what it really got
    // over the last cycle, as measured here.
    ProcessorShare actual(load.Id());
    GaugeRows rows;
    double got = 0;
    const bool seen = run.WaitRows(
        [&](const GaugeRows& r) {
            got = actual.LastCycle();
            const int i = r.IndexOf(load.Id());
            if (i < 0)
                return false;
            const double shown = r.rows[i].cpu * processors;
            return (shown >= 80.0 && shown <= 110.0) || (got < 80.0 && got > 0 && std::abs(shown - got) <= 25.0);
        },
        100 + 2 * CYCLE_MS + 1500, &rows);
    const int i = rows.IndexOf(load.Id());
    EXPECT_TRUE(seen) << "share shown " << (i >= 0 ? rows.rows[i].cpu : -1.0) << " of " << processors
                      << " processors, measured " << got << " of one";
    load.Kill();
}

TEST(GaugewellList, CommittedMemoryShowsInTheMemoryView)
{
    constexpr int MEGABYTES = 48;
    e2e::Process load;
    ASSERT_TRUE(load.Start(e2e::DriverDir() + L"GaugeLoad.exe", L"commit " + std::to_wstring(MEGABYTES)));
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    ::PostMessageW(run.Frame(), WM_COMMAND, ID_VIEW_MEMORY, 0);
    GaugeRows rows;
    const bool seen = run.WaitRows(
        [&](const GaugeRows& r) {
            const int i = r.IndexOf(load.Id());
            return r.view == "mem" && i >= 0 && r.rows[i].memory >= MEGABYTES * 1024.0 * 1024.0;
        },
        3 * CYCLE_MS + 1000, &rows);
    const int i = rows.IndexOf(load.Id());
    EXPECT_TRUE(seen) << "memory " << (i >= 0 ? rows.rows[i].memory : -1.0);
    load.Kill();
}

TEST(GaugewellList, IdleRowLastThenProcessTapsSortBothWays)
{
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    GaugeRows rows;
    ASSERT_TRUE(run.WaitRows([](const GaugeRows&) { return true; }, 3000, &rows));
    EXPECT_EQ(rows.rows.back().name, "System Idle Process");
    EXPECT_EQ(rows.rows.back().pid, 0u);

    const POINT processHeader = run.ProcessHeader();
    // The new order shows at the next merge; a busy machine may stretch the cycle.
    e2e::Tap(processHeader);
    EXPECT_TRUE(run.WaitRows([](const GaugeRows& r) { return r.rows.size() > 2 && NamesSorted(r, true); },
                             2 * CYCLE_MS + 1500));
    e2e::Tap(processHeader);
    EXPECT_TRUE(run.WaitRows([](const GaugeRows& r) { return r.rows.size() > 2 && NamesSorted(r, false); },
                             2 * CYCLE_MS + 1500));
}

// Selects the load's row, on the first page once sorted by name, and taps
// Terminate; the warning, or null. Rows move when processes above the load end,
// so a tap that missed the load's row is made again where the row is now.
HWND AskToTerminateLoad(LoadBesideMonitor& beside)
{
    GaugewellRun& run = beside.run;
    const DWORD id = beside.load.Id();
    for (int attempt = 0; attempt < 3; ++attempt) {
        GaugeRows rows;
        if (!run.WaitRows([&](const GaugeRows& r) { return NamesSorted(r, true) && r.IndexOf(id) >= 0; },
                          CYCLE_MS + 1500, &rows))
            break;
        const int index = rows.IndexOf(id);
        if (index >= 10)
            break;
        e2e::Tap(RowPoint(run, index));
        if (run.WaitRows([&](const GaugeRows& r) { return r.IndexOf(id) >= 0 && r.selected == r.IndexOf(id); },
                         CYCLE_MS + 1500)) {
            e2e::Tap(run.TerminateButton());
            return WaitForWarning(run.Proc().Id());
        }
    }
    ADD_FAILURE() << "the load's row was not selected";
    return nullptr;
}

TEST(GaugewellList, TerminateAsksFirstAndEndsTheSelectedProcessOnlyOnOk)
{
    LoadBesideMonitor beside;
    ASSERT_TRUE(beside.Start(L"idle"));
    e2e::Process& load = beside.load;
    GaugewellRun& run = beside.run;

    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        HWND box = AskToTerminateLoad(beside);
        ASSERT_NE(box, nullptr);
        AnswerWarning(box, ok);
        EXPECT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(box); }));
        if (ok) {
            EXPECT_TRUE(load.WaitExit(5000));
        } else {
            // A full cycle later the process still runs and is still listed.
            EXPECT_TRUE(run.WaitRows([&](const GaugeRows& r) { return r.IndexOf(load.Id()) >= 0; }, CYCLE_MS + 1500));
            EXPECT_TRUE(load.Running());
        }
    }
    load.Kill();
}

TEST(GaugewellList, AskedToCloseDuringTheWarningTheMonitorClosesOnceItIsAnswered)
{
    // As when the task switcher closes the monitor while it asks.
    LoadBesideMonitor beside;
    ASSERT_TRUE(beside.Start(L"idle"));
    e2e::Process& load = beside.load;
    GaugewellRun& run = beside.run;
    HWND box = AskToTerminateLoad(beside);
    ASSERT_NE(box, nullptr);

    ::PostMessageW(run.Frame(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(e2e::HoldsFor([&] { return ::IsWindow(box) && ::IsWindow(run.Frame()); }, 500))
        << "the warning stays until it is answered";
    AnswerWarning(box, true);
    EXPECT_TRUE(load.WaitExit(5000)) << "the answer still counts";
    EXPECT_TRUE(run.Proc().WaitExit(5000)) << "then the monitor closes";
    load.Kill();
}

TEST(GaugewellList, WorkInShortLivedThreadsIsCountedAndNoShareLeavesTheMachine)
{
    // Two programs that work only in short-lived threads, 30 at a time each.
    // The monitor starts first: a machine kept busy would slow its start.
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    const std::wstring reports[2] = {e2e::ScratchPath(L"churn-a.txt"), e2e::ScratchPath(L"churn-b.txt")};
    LoadCopies churn(L"GaugeChurn.exe");
    for (const std::wstring& report : reports)
        ASSERT_TRUE(churn.Start(1, L"churn 30 " + report));
    const int startMerges = run.Read().merges;
    const double processors = Processors();

    struct Figures {
        double shown[2] = {0, 0}; // summed over the snapshots
        double used = 0;          // the loads' own count, percent of the machine, summed
        double idle = 0;
        double lowest = 100, highest = 0, idleLowest = 100, idleHighest = 0;
        int snapshots = 0;
    } f;
    int lastMerge = 0;
    ChurnReport before[2];
    run.WaitRows(
        [&](const GaugeRows& r) {
            if (r.merges == lastMerge)
                return false;
            lastMerge = r.merges;
            ChurnReport now[2] = {ReadChurnReport(reports[0]), ReadChurnReport(reports[1])};
            // No share outside [0, 100] in any snapshot, and together no more than the machine.
            double total = 0;
            for (const GaugeRow& row : r.rows) {
                EXPECT_GE(row.cpu, 0.0) << row.name << " in snapshot " << r.merges;
                EXPECT_LE(row.cpu, 100.0) << row.name << " in snapshot " << r.merges;
                f.lowest = std::min(f.lowest, row.cpu);
                f.highest = std::max(f.highest, row.cpu);
                total += row.cpu;
            }
            EXPECT_LE(total, 100.0 + 0.005 * r.rows.size()) << "snapshot " << r.merges;
            const int a = r.IndexOf(churn.All()[0]->Id()), b = r.IndexOf(churn.All()[1]->Id()), idle = r.IndexOf(0);
            // The first snapshots cover the loads' start; the loads' own counts need one to begin from.
            if (r.merges >= startMerges + 2 && a >= 0 && b >= 0 && idle >= 0 && before[0].tick != 0 && before[1].tick != 0) {
                f.shown[0] += r.rows[a].cpu;
                f.shown[1] += r.rows[b].cpu;
                f.idle += r.rows[idle].cpu;
                f.idleLowest = std::min(f.idleLowest, r.rows[idle].cpu);
                f.idleHighest = std::max(f.idleHighest, r.rows[idle].cpu);
                for (int i = 0; i < 2; ++i) {
                    const DWORD elapsed = now[i].tick - before[i].tick;
                    if (elapsed > 0)
                        f.used += static_cast<double>(now[i].used - before[i].used) / elapsed / 100.0 / processors;
                }
                ++f.snapshots;
            }
            before[0] = now[0];
            before[1] = now[1];
            return f.snapshots == 8;
        },
        14 * CYCLE_MS + 5000);
    ASSERT_EQ(f.snapshots, 8);

    const double a = f.shown[0] / f.snapshots, b = f.shown[1] / f.snapshots, used = f.used / f.snapshots;
    std::printf("churn: shown %.2f + %.2f = %.2f, by the loads' own count %.2f; idle %.2f (%.2f to %.2f); "
                "shares from %.2f to %.2f\n",
                a, b, a + b, used, f.idle / f.snapshots, f.idleLowest, f.idleHighest, f.lowest, f.highest);
    // On a machine that gives them both processors the two show at 70 or more together;
    // a busy machine gives them less, and the monitor must show what they got.
    EXPECT_NEAR(a + b, used, 5.0 + 0.2 * used);
    if (used >= 75.0) {
        EXPECT_GE(a + b, 70.0);
    }
}

TEST(GaugewellList, AChangedMemoryFigureIsPaintedAgainInTheMemoryView)
{
    // A load whose memory grows by 256 KB a second and whose share stays at 0.00.
    LoadBesideMonitor beside;
    ASSERT_TRUE(beside.Start(L"grow 256"));
    e2e::Process& load = beside.load;
    GaugewellRun& run = beside.run;
    const int s = e2e::ScreenScale();
    GaugeRows rows;
    ::PostMessageW(run.Frame(), WM_COMMAND, ID_VIEW_MEMORY, 0);
    ASSERT_TRUE(run.WaitRows(
        [&](const GaugeRows& r) {
            const int i = r.IndexOf(load.Id());
            return r.view == "mem" && NamesSorted(r, true) && i >= 0 && i < ROWS_PER_PAGE && r.top == 0;
        },
        3 * CYCLE_MS + 1000, &rows))
        << "view " << rows.view << ", load at " << rows.IndexOf(load.Id()) << ", top " << rows.top;
    const int index = rows.IndexOf(load.Id());

    // Where the load's value is shown.
    const HWND list = run.List();
    RECT client{};
    ::GetClientRect(list, &client);
    const RowColumns columns = ComputeRowColumns(Rect{client.left, client.top, client.right, client.bottom},
                                                 index * CProcessListModel::ROW_HEIGHT * s, s, false, true, false);
    const POINT topLeft = run.ListPoint(columns.value.left, columns.value.top);
    const RECT value{topLeft.x, topLeft.y, topLeft.x + columns.valueRoom, topLeft.y + columns.value.Height()};

    // Only a changed memory figure may have the band painted again: an attempt in
    // which the load's share changed as well proves nothing, and another is made.
    bool painted = false;
    for (int attempt = 0; attempt < 4 && !painted; ++attempt) {
        GaugeRows start = run.Read();
        ASSERT_TRUE(e2e::WaitUntil([&] { return !::GetUpdateRect(list, nullptr, FALSE); }));
        const ScreenCapture before(value);
        if (run.Read().merges != start.merges || start.IndexOf(load.Id()) != index)
            continue;
        const GaugeRow was = start.rows[index];
        bool shareChanged = false;
        // Grown by more than the figure's last decimal shows, whatever its unit.
        const bool grown = run.WaitRows(
            [&](const GaugeRows& r) {
                if (r.IndexOf(load.Id()) != index || r.top != 0 || r.rows[index].cpu != was.cpu)
                    shareChanged = true;
                return shareChanged || r.rows[index].memory >= was.memory + 200.0 * 1024;
            },
            3 * CYCLE_MS + 1000, &rows);
        ASSERT_TRUE(grown) << "memory stayed at " << was.memory;
        if (shareChanged)
            continue;
        painted = e2e::WaitUntil([&] { return !ScreenCapture(value).SameAs(before); }, 3000);
        EXPECT_TRUE(painted) << "memory " << was.memory << " became " << rows.rows[index].memory
                             << ", but the band was not painted";
        break;
    }
    EXPECT_TRUE(painted);
    load.Kill();
}

TEST(GaugewellList, TerminateSaysByNameThatTheSelectedProcessHasEndedInsteadOfAskingInVain)
{
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    const int s = e2e::ScreenScale();
    ASSERT_TRUE(run.SortByName()); // the load is on the first page
    const POINT terminate = run.TerminateButton();

    // The load ends just after a merge, so its row is still there when Terminate is
    // pressed. A merge that comes first takes the row, and the selection, away: then
    // the attempt proves nothing and is made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        e2e::Process load;
        ASSERT_TRUE(load.Start(e2e::DriverDir() + L"GaugeLoad.exe", L"idle"));
        const DWORD id = load.Id();
        GaugeRows rows;
        ASSERT_TRUE(run.WaitRows(
            [&](const GaugeRows& r) {
                const int i = r.IndexOf(id);
                return NamesSorted(r, true) && i >= 0 && i < ROWS_PER_PAGE;
            },
            2 * CYCLE_MS + 1500, &rows));
        e2e::Tap(RowPoint(run, rows.IndexOf(id)));
        ASSERT_TRUE(run.WaitRows([&](const GaugeRows& r) { return r.selected >= 0 && r.selected == r.IndexOf(id); },
                                 CYCLE_MS + 1500, &rows));
        ASSERT_TRUE(run.WaitRows([&](const GaugeRows& r) { return r.merges > rows.merges; }, CYCLE_MS + 1500, &rows));
        load.Kill();
        e2e::Tap(terminate);
        HWND box = WaitForWarning(run.Proc().Id());
        if (!box && run.Read().merges != rows.merges)
            continue;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(run.Warning(), "GaugeLoad.exe (PID " + Hex8(id) + ") has already ended.");
        // Its one button, OK, sits in the middle.
        const RECT r = e2e::WindowRect(box);
        e2e::Tap(POINT{r.left + 118 * s, r.bottom - 16 * s});
        EXPECT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(box); }));
        return;
    }
    FAIL() << "every time a merge took the ended process's row away before Terminate was pressed";
}
