// The monitor measuring real processes under Wine: CPU share of a spinning
// process, committed memory, the idle row, sorting by name and terminating
// the selected process after the warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "GaugewellRun.h"

#include <tlhelp32.h>

namespace {

constexpr UINT ID_VIEW_MEMORY = 32785;
constexpr DWORD CYCLE_MS = 2000;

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

} // namespace

TEST(GaugewellList, SpinningProcessShowsItsShareOfTheMachine)
{
    SYSTEM_INFO system{};
    ::GetSystemInfo(&system);
    const double processors = system.dwNumberOfProcessors > 0 ? system.dwNumberOfProcessors : 1;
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

    const int s = e2e::ScreenScale();
    const POINT processHeader = run.FramePoint(40 * s, 33 * s);
    // The new order shows at the next merge; a busy machine may stretch the cycle.
    e2e::Tap(processHeader);
    EXPECT_TRUE(run.WaitRows([](const GaugeRows& r) { return r.rows.size() > 2 && NamesSorted(r, true); },
                             2 * CYCLE_MS + 1500));
    e2e::Tap(processHeader);
    EXPECT_TRUE(run.WaitRows([](const GaugeRows& r) { return r.rows.size() > 2 && NamesSorted(r, false); },
                             2 * CYCLE_MS + 1500));
}

TEST(GaugewellList, TerminateAsksFirstAndEndsTheSelectedProcessOnlyOnOk)
{
    e2e::Process load;
    ASSERT_TRUE(load.Start(e2e::DriverDir() + L"GaugeLoad.exe", L"idle"));
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    const int s = e2e::ScreenScale();
    GaugeRows rows;
    ASSERT_TRUE(run.WaitRows([](const GaugeRows&) { return true; }, 3000));
    // Sorted by name the load process is near the top, on the first page.
    e2e::Tap(run.FramePoint(40 * s, 33 * s));
    ASSERT_TRUE(run.WaitRows([&](const GaugeRows& r) { return NamesSorted(r, true) && r.IndexOf(load.Id()) >= 0; },
                             CYCLE_MS + 1500, &rows));
    const int index = rows.IndexOf(load.Id());
    ASSERT_LT(index, 10);
    const POINT terminate = run.FramePoint(197 * s, 256 * s);

    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        e2e::Tap(RowPoint(run, index));
        ASSERT_TRUE(run.WaitRows([&](const GaugeRows& r) { return r.selected == index && r.IndexOf(load.Id()) == index; },
                                 CYCLE_MS + 1500));
        e2e::Tap(terminate);
        HWND box = WaitForWarning(run.Proc().Id());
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
