// Leak soak and load run for the suite, started by hand (scripts/soak.sh).
//   Soak.exe panel N      open and close the task switcher's panel N times
//   Soak.exe box N        show and close the skinned message box N times in one process
//   Soak.exe gauge C      run the monitor for C sampling cycles while test processes come and go
//   Soak.exe load-panel W the panel over W test windows, emptied with Close All
//   Soak.exe load-gauge P the monitor's rhythm with P extra test processes
// Prints before/after figures; exit code 1 when a step failed or a count grew.
//
// GDI/user objects come from GetGuiResources and handles from GetProcessHandleCount.
// Where those are stubs (Wine returns 0 and ERROR_CALL_NOT_IMPLEMENTED), the
// counts are read from what the system keeps instead: the live entries of the
// process's GDI handle table (PEB), its windows, and its entries in the system
// handle list. Those columns are marked with '*'.
#include <windows.h>
#include <winternl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "e2e.h"
#include "Load.h"

namespace {

using soak::GaugeLoadPath;
using soak::Panel;
using soak::PreparePanelRun;
using soak::RowsLog;

// Objects that may come and go with timing alone (a cached brush, a pending timer).
constexpr long TOLERANCE = 2;

// ---- counting ----------------------------------------------------------------

struct Counts {
    long gdi = -1, user = -1, handles = -1, privateKb = -1;
};

struct HandleEntry {  // SYSTEM_HANDLE_TABLE_ENTRY_INFO
    USHORT pid;
    USHORT backTrace;
    UCHAR type;
    UCHAR flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
};

struct HandleList {
    ULONG count;
    HandleEntry entries[1];
};

bool g_fallbackUsed = false;

// Every open handle of the system, by owner.
std::vector<HandleEntry> SystemHandles()
{
    std::vector<char> buffer(1 << 20);
    for (int tries = 0; tries < 8; ++tries) {
        ULONG length = 0;
        const NTSTATUS status = ::NtQuerySystemInformation(static_cast<SYSTEM_INFORMATION_CLASS>(16), buffer.data(),
                                                           static_cast<ULONG>(buffer.size()), &length);
        if (status == static_cast<NTSTATUS>(0xC0000004L)) {  // STATUS_INFO_LENGTH_MISMATCH
            buffer.resize(std::max<size_t>(buffer.size() * 2, length + 4096));
            continue;
        }
        if (status != 0)
            return {};
        const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
        return std::vector<HandleEntry>(list->entries, list->entries + list->count);
    }
    return {};
}

long HandlesOf(HANDLE process, DWORD pid)
{
    DWORD count = 0;
    if (::GetProcessHandleCount(process, &count) && count > 0)
        return static_cast<long>(count);
    g_fallbackUsed = true;
    long n = 0;
    for (const HandleEntry& e : SystemHandles())
        n += e.pid == static_cast<USHORT>(pid) ? 1 : 0;
    return n;
}

// The live entries of a process's GDI handle table (its PEB's GdiSharedHandleTable).
long GdiTableCount(HANDLE process)
{
    struct GdiEntry {
        ULONGLONG object;
        ULONG owner;
        USHORT unique;
        UCHAR type;
        UCHAR flags;
        ULONGLONG user;
    };
    constexpr size_t ENTRIES = 0x10000;
    constexpr size_t PEB_GDI_TABLE = 0xF8;  // x64
    PROCESS_BASIC_INFORMATION info{};
    if (::NtQueryInformationProcess(process, ProcessBasicInformation, &info, sizeof(info), nullptr) != 0)
        return -1;
    ULONGLONG table = 0;
    SIZE_T read = 0;
    if (!::ReadProcessMemory(process, static_cast<char*>(static_cast<void*>(info.PebBaseAddress)) + PEB_GDI_TABLE,
                             &table, sizeof(table), &read) ||
        !table)
        return -1;
    std::vector<GdiEntry> entries(ENTRIES);
    if (!::ReadProcessMemory(process, reinterpret_cast<void*>(table), entries.data(), entries.size() * sizeof(GdiEntry),
                             &read))
        return -1;
    long n = 0;
    for (const GdiEntry& e : entries)
        n += e.type != 0 ? 1 : 0;
    return n;
}

struct WindowCount {
    DWORD pid;  // 0: every window
    long count;
};

BOOL CALLBACK CountChild(HWND hwnd, LPARAM param)
{
    auto* wc = reinterpret_cast<WindowCount*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (wc->pid == 0 || pid == wc->pid)
        ++wc->count;
    return TRUE;
}

BOOL CALLBACK CountTop(HWND hwnd, LPARAM param)
{
    CountChild(hwnd, param);
    ::EnumChildWindows(hwnd, CountChild, param);
    return TRUE;
}

long WindowsOf(DWORD pid)
{
    WindowCount wc{pid, 0};
    ::EnumWindows(CountTop, reinterpret_cast<LPARAM>(&wc));
    return wc.count;
}

Counts Measure(HANDLE process, DWORD pid)
{
    Counts c;
    ::SetLastError(0);
    DWORD gdi = ::GetGuiResources(process, GR_GDIOBJECTS);
    if (gdi == 0 && ::GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) {
        g_fallbackUsed = true;
        c.gdi = GdiTableCount(process);
    } else {
        c.gdi = static_cast<long>(gdi);
    }
    ::SetLastError(0);
    DWORD user = ::GetGuiResources(process, GR_USEROBJECTS);
    if (user == 0 && ::GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) {
        g_fallbackUsed = true;
        c.user = WindowsOf(pid);
    } else {
        c.user = static_cast<long>(user);
    }
    c.handles = HandlesOf(process, pid);
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof(memory);
    if (::GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory)))
        c.privateKb = static_cast<long>((memory.PrivateUsage ? memory.PrivateUsage : memory.WorkingSetSize) / 1024);
    return c;
}

// The whole system: every window and every handle (GDI objects are per process here).
Counts MeasureSystem()
{
    Counts c;
    c.user = WindowsOf(0);
    c.handles = static_cast<long>(SystemHandles().size());
    return c;
}

class OpenedProcess {
public:
    explicit OpenedProcess(DWORD pid)
        : m_pid(pid),
          m_handle(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE,
                                 pid))
    {
        if (!m_handle)
            m_handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    }
    ~OpenedProcess()
    {
        if (m_handle)
            ::CloseHandle(m_handle);
    }
    OpenedProcess(const OpenedProcess&) = delete;
    OpenedProcess& operator=(const OpenedProcess&) = delete;
    Counts Measure() const { return ::Measure(m_handle, m_pid); }
    bool Valid() const { return m_handle != nullptr; }

private:
    DWORD m_pid;
    HANDLE m_handle;
};

// ---- report ------------------------------------------------------------------

bool g_failed = false;

void Fail(const char* what)
{
    std::printf("FAIL: %s\n", what);
    std::fflush(stdout);
    g_failed = true;
}

void Row(const char* scenario, int runs, const char* process, const char* metric, long before, long after,
         bool judged = true)
{
    const long delta = after - before;
    const char* verdict = !judged || before < 0 || after < 0 ? "info" : (delta > TOLERANCE ? "GROWS" : "flat");
    std::printf("%-8s %6d  %-16s %-14s %8ld %8ld %+7ld  %s\n", scenario, runs, process, metric, before, after, delta,
                verdict);
    if (judged && before >= 0 && after >= 0 && delta > TOLERANCE)
        g_failed = true;
}

void Rows(const char* scenario, int runs, const char* process, const Counts& before, const Counts& after)
{
    Row(scenario, runs, process, g_fallbackUsed ? "gdi objects*" : "gdi objects", before.gdi, after.gdi);
    Row(scenario, runs, process, g_fallbackUsed ? "user objects*" : "user objects", before.user, after.user);
    Row(scenario, runs, process, g_fallbackUsed ? "handles*" : "handles", before.handles, after.handles);
    // Memory moves with the allocator's own caching; shown, not judged.
    Row(scenario, runs, process, "memory KB", before.privateKb, after.privateKb, false);
}

void Header()
{
    std::printf("%-8s %6s  %-16s %-14s %8s %8s %7s\n", "scenario", "runs", "process", "metric", "before", "after",
                "delta");
}

DWORD PidOfWindow(HWND hwnd)
{
    DWORD pid = 0;
    if (hwnd)
        ::GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

// ---- the task switcher's panel ---------------------------------------------------

// Opens the panel and closes it with a tap on the front task's row.
bool PanelCycle()
{
    Panel panel;
    if (!panel.Open(3)) {
        panel.Kill();
        return false;
    }
    e2e::Tap(panel.RowCentre(1));
    if (!panel.WaitClosed()) {
        panel.Kill();
        return false;
    }
    return true;
}

int SoakPanel(int runs)
{
    PreparePanelRun();
    e2e::Shell shell;
    e2e::TestApp apps;
    if (!shell.Start() || !apps.Start({{L"Soak Alpha"}, {L"Soak Bravo"}, {L"Soak Charlie"}})) {
        Fail("panel: the shell or the test windows did not start");
        return 1;
    }
    const DWORD shellPid = PidOfWindow(shell.Taskbar());
    OpenedProcess shellProcess(shellPid);
    OpenedProcess appProcess(apps.Proc().Id());
    // One round first: what the first run creates once is not a leak.
    if (!PanelCycle())
        Fail("panel: the warm-up round did not open and close");
    e2e::WaitUntil([] { return e2e::CountProcessesNamed(L"Flipdeck.exe") == 0; });
    const Counts shellBefore = shellProcess.Measure(), appBefore = appProcess.Measure(), systemBefore = MeasureSystem();
    const int leftoverBefore = e2e::CountProcessesNamed(L"Flipdeck.exe");
    const DWORD start = ::GetTickCount();
    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        if (!PanelCycle())
            ++failures;
        if ((i + 1) % 100 == 0) {
            std::printf("  panel %d/%d, %d failed, %.1f s\n", i + 1, runs, failures, (::GetTickCount() - start) / 1000.0);
            std::fflush(stdout);
        }
    }
    const double seconds = (::GetTickCount() - start) / 1000.0;
    e2e::WaitUntil([] { return e2e::CountProcessesNamed(L"Flipdeck.exe") == 0; });
    const Counts shellAfter = shellProcess.Measure(), appAfter = appProcess.Measure(), systemAfter = MeasureSystem();
    const int leftoverAfter = e2e::CountProcessesNamed(L"Flipdeck.exe");
    Header();
    Rows("panel", runs, "PocketShell.exe", shellBefore, shellAfter);
    Rows("panel", runs, "TestApp.exe", appBefore, appAfter);
    Row("panel", runs, "system", "windows", systemBefore.user, systemAfter.user);
    Row("panel", runs, "system", "handles", systemBefore.handles, systemAfter.handles);
    Row("panel", runs, "Flipdeck.exe", "processes", leftoverBefore, leftoverAfter);
    if (leftoverAfter > 0)
        Fail("panel: task switcher processes left over");
    std::printf("panel: %d rounds in %.1f s (%.0f ms each), %d failed\n", runs, seconds, seconds * 1000 / std::max(1, runs),
                failures);
    if (failures > 0)
        Fail("panel: some rounds did not open and close");
    e2e::ResetSuiteRegistry();
    return g_failed ? 1 : 0;
}

// ---- the message box -------------------------------------------------------------

int CountResults(const std::wstring& log)
{
    int n = 0;
    for (const std::string& line : e2e::ReadLines(log))
        n += line.compare(0, 7, "RESULT ") == 0 ? 1 : 0;
    return n;
}

int SoakBox(int runs)
{
    const int s = e2e::ScreenScale();
    const std::wstring log = e2e::ScratchPath(L"soak-box.log");
    e2e::Process probe;
    if (!probe.Start(e2e::ProgramPath(L"MsgBoxProbe.exe"),
                     L"style=0x40 shows=" + std::to_wstring(runs + 1) + L" log=\"" + log + L"\"")) {
        Fail("box: the probe did not start");
        return 1;
    }
    OpenedProcess process(probe.Id());
    // Waits until the box stands still at full width, then taps its only button.
    auto waitOpen = [&](RECT* rc) {
        RECT last{};
        return e2e::WaitUntil([&] {
            HWND box = nullptr;
            for (HWND hwnd : e2e::WindowsOfProcess(probe.Id()))
                box = hwnd;
            if (!box)
                return false;
            const RECT now = e2e::WindowRect(box);
            const bool still = std::memcmp(&now, &last, sizeof(now)) == 0 && now.right - now.left >= 236 * s;
            last = now;
            *rc = now;
            return still;
        }, 10000);
    };
    auto closeBox = [&](const RECT& rc, int shown) {
        // The one button sits centred in the row 10·S above the bottom edge.
        e2e::Tap(POINT{(rc.left + rc.right) / 2, rc.bottom - 16 * s});
        return e2e::WaitUntil([&] { return CountResults(log) >= shown; }, 10000);
    };
    RECT rc{};
    Counts before, after;
    int failures = 0;
    const DWORD start = ::GetTickCount();
    // Showing 0 is the warm-up; the counts are taken with the box open, at showing 1 and at the last.
    for (int i = 0; i <= runs; ++i) {
        if (!waitOpen(&rc)) {
            Fail("box: the box did not open");
            probe.Kill();
            return 1;
        }
        if (i == 1)
            before = process.Measure();
        if (i == runs)
            after = process.Measure();
        if (!closeBox(rc, i + 1)) {
            ++failures;
            if (!probe.Running())
                break;
        }
        if (i > 0 && i % 100 == 0) {
            std::printf("  box %d/%d, %d failed, %.1f s\n", i, runs, failures, (::GetTickCount() - start) / 1000.0);
            std::fflush(stdout);
        }
    }
    const double seconds = (::GetTickCount() - start) / 1000.0;
    DWORD code = 0;
    const bool ended = probe.WaitExit(10000, &code);
    Header();
    Rows("box", runs, "MsgBoxProbe.exe", before, after);
    std::printf("box: %d showings in %.1f s (%.0f ms each), %d failed, %d results logged, probe %s (exit %lu)\n",
                runs + 1, seconds, seconds * 1000 / (runs + 1), failures, CountResults(log),
                ended ? "ended" : "still running", static_cast<unsigned long>(code));
    if (failures > 0 || !ended)
        Fail("box: some showings did not close");
    probe.Kill();
    return g_failed ? 1 : 0;
}

// ---- the monitor -----------------------------------------------------------------

int SoakGauge(int cycles)
{
    e2e::KillProcessesNamed(L"Gaugewell.exe");
    RowsLog rows;
    e2e::Shell shell;
    e2e::Process monitor;
    if (!shell.Start() || !monitor.Start(e2e::ProgramPath(L"Gaugewell.exe")) ||
        !e2e::WaitForWindow(nullptr, L"Gaugewell", 10000)) {
        Fail("gauge: the monitor did not start");
        return 1;
    }
    OpenedProcess process(monitor.Id());
    std::vector<e2e::Process> load(4);
    for (e2e::Process& p : load)
        p.Start(GaugeLoadPath());
    // Two cycles first, so the list holds every process once.
    if (!rows.WaitNext() || !rows.WaitNext()) {
        Fail("gauge: no rows written");
        return 1;
    }
    const Counts before = process.Measure();
    const DWORD start = ::GetTickCount();
    int missed = 0, churned = 0;
    for (int i = 0; i < cycles; ++i) {
        // Between cycles: two processes end and two new ones start.
        for (int k = 0; k < 2; ++k) {
            e2e::Process& p = load[(2 * i + k) % load.size()];
            p.Kill();
            p.Start(GaugeLoadPath());
            ++churned;
        }
        if (!rows.WaitNext())
            ++missed;
        if ((i + 1) % 50 == 0) {
            std::printf("  gauge %d/%d, %d missed, %.1f s\n", i + 1, cycles, missed, (::GetTickCount() - start) / 1000.0);
            std::fflush(stdout);
        }
    }
    // Back to the same set as before, then one more cycle to forget the ended ones.
    const double seconds = (::GetTickCount() - start) / 1000.0;
    rows.WaitNext();
    const Counts after = process.Measure();
    Header();
    Rows("gauge", cycles, "Gaugewell.exe", before, after);
    std::printf("gauge: %d cycles in %.1f s (%.2f s each), %d processes started and ended, %d cycles missed\n", cycles,
                seconds, seconds / std::max(1, cycles), churned, missed);
    if (missed > 0)
        Fail("gauge: cycles missed");
    if (!monitor.Running())
        Fail("gauge: the monitor ended");
    for (e2e::Process& p : load)
        p.Kill();
    monitor.Kill();
    return g_failed ? 1 : 0;
}

// ---- load ------------------------------------------------------------------------

int LoadPanel(int windows)
{
    const soak::PanelLoad r = soak::RunPanelLoad(windows);
    std::printf("load-panel: %d windows %s in %.1f s; panel %s in %.2f s at %ld,%ld,%ld,%ld on %ldx%ld (%s)\n", windows,
                r.started ? "started" : "NOT STARTED", r.startSeconds, r.opened ? "opened" : "DID NOT OPEN",
                r.openSeconds, r.rect.left, r.rect.top, r.rect.right, r.rect.bottom, r.screen.cx, r.screen.cy,
                r.fits ? "fits" : "DOES NOT FIT");
    std::printf("load-panel: Close All closed %d of %d windows in %.2f s; test app %s; panel %s\n", r.closed, windows,
                r.closeSeconds, r.appEnded ? "ended" : "STILL RUNNING", r.panelClosed ? "closed" : "STILL OPEN");
    if (!r.opened || !r.fits || r.closed != windows || !r.appEnded || !r.panelClosed)
        Fail("load-panel");
    return g_failed ? 1 : 0;
}

int LoadGauge(int processes)
{
    constexpr int CYCLES = 15;
    const soak::GaugeLoad r = soak::RunGaugeLoad(processes, CYCLES);
    std::printf("load-gauge: %d extra processes (started in %.1f s); %zu cycles: mean %.0f ms, min %lu, max %lu\n",
                r.started, r.startSeconds, r.gaps.size(), r.Mean(), static_cast<unsigned long>(r.Min()),
                static_cast<unsigned long>(r.Max()));
    // The rhythm holds: 2 s on average, no cycle late by half a period.
    if (!r.monitorStarted || r.gaps.size() < CYCLES || r.Mean() < 1800 || r.Mean() > 2200 || r.Max() > 3000)
        Fail("load-gauge: the 2 s rhythm did not hold");
    return g_failed ? 1 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::printf("usage: Soak.exe panel|box|gauge|load-panel|load-gauge [count]\n");
        return 2;
    }
    const std::wstring mode = argv[1];
    const int count = argc >= 3 ? std::max(1, _wtoi(argv[2])) : 0;
    if (mode == L"panel")
        return SoakPanel(count ? count : 1000);
    if (mode == L"box")
        return SoakBox(count ? count : 1000);
    if (mode == L"gauge")
        return SoakGauge(count ? count : 200);
    if (mode == L"load-panel")
        return LoadPanel(count ? count : 200);
    if (mode == L"load-gauge")
        return LoadGauge(count ? count : 100);
    std::printf("unknown mode\n");
    return 2;
}
