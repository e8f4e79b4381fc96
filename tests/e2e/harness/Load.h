#pragma once
// What the soak and the load test share: the task switcher's panel opened and
// tapped, the monitor's rows log as a clock, and the two load runs themselves.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "PanelRun.h"
#include "e2e.h"

namespace soak {

// The task switcher's panel, started as its own process.
class Panel {
public:
    // Starts the task switcher and waits until its panel, listing this many
    // tasks, is painted in front.
    bool Open(int tasks)
    {
        if (!m_process.Start(e2e::ProgramPath(L"Flipdeck.exe")))
            return false;
        m_window = e2e::WaitForPanelWindow(m_process.Id());
        if (!m_window)
            return false;
        m_rect = e2e::WindowRect(m_window);
        m_layout = ExpectedPanelLayout(tasks);
        // The line under the button bar is drawn last of the frame.
        const int s = m_layout.scale;
        return e2e::WaitUntil([&] {
            return e2e::ScreenPixel(m_rect.left + s / 2, m_rect.top + m_layout.top + s / 2) == RGB(0, 0, 0) &&
                   ::GetForegroundWindow() == m_window;
        });
    }
    POINT Centre(const Rect& r) const
    {
        return POINT{m_rect.left + (r.left + r.right) / 2, m_rect.top + (r.top + r.bottom) / 2};
    }
    // Row 0 is Today.
    POINT RowCentre(int row) const { return Centre(m_layout.rows[row]); }
    POINT CloseAllButton() const { return Centre(m_layout.buttons[PANEL_BUTTON_CLOSE_ALL]); }
    bool WaitClosed(DWORD timeoutMs = 5000) const { return m_process.WaitExit(timeoutMs); }
    void Kill() { m_process.Kill(); }
    const RECT& Rect() const { return m_rect; }

private:
    e2e::Process m_process;
    HWND m_window = nullptr;
    RECT m_rect{};
    PanelLayout m_layout;
};

// Defaults and no exception list.
inline void PreparePanelRun()
{
    e2e::KillProcessesNamed(L"Flipdeck.exe");
    e2e::ResetSuiteRegistry();
    ::DeleteFileW(e2e::ProgramPath(L"Except.data").c_str());
}

// The monitor replaces its rows log after every merge: each new write time is a cycle.
class RowsLog {
public:
    RowsLog() : m_path(e2e::ScratchPath(L"soak-gauge-rows.txt"))
    {
        ::SetEnvironmentVariableW(L"GAUGEWELL_ROWS_LOG", m_path.c_str());
    }
    ~RowsLog() { ::SetEnvironmentVariableW(L"GAUGEWELL_ROWS_LOG", nullptr); }
    RowsLog(const RowsLog&) = delete;
    RowsLog& operator=(const RowsLog&) = delete;
    // Waits for the next replacement; returns its tick count, 0 on time-out.
    DWORD WaitNext(DWORD timeoutMs = 10000)
    {
        DWORD at = 0;
        e2e::WaitUntil([&] {
            WIN32_FILE_ATTRIBUTE_DATA data{};
            if (!::GetFileAttributesExW(m_path.c_str(), GetFileExInfoStandard, &data))
                return false;
            const ULONGLONG written =
                (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
            if (written == m_last)
                return false;
            m_last = written;
            at = ::GetTickCount();
            return true;
        }, timeoutMs);
        return at;
    }

private:
    std::wstring m_path;
    ULONGLONG m_last = 0;
};

// A process that only waits, for the monitor to list.
inline std::wstring GaugeLoadPath() { return e2e::DriverDir() + L"GaugeLoad.exe"; }

struct PanelLoad {
    int windows = 0;
    bool started = false, opened = false, fits = false, appEnded = false, panelClosed = false;
    int closed = 0;  // CLOSE lines the test windows logged
    RECT rect{};
    SIZE screen{};
    double startSeconds = 0, openSeconds = 0, closeSeconds = 0;
};

// The panel over this many qualifying windows of one test program, emptied with Close All.
inline PanelLoad RunPanelLoad(int windows)
{
    PanelLoad result;
    result.windows = windows;
    PreparePanelRun();
    e2e::Shell shell;
    e2e::TestApp apps;
    std::vector<e2e::TestWindow> specs;
    for (int i = 0; i < windows; ++i) {
        wchar_t title[32];
        std::swprintf(title, 32, L"Load %03d", i);
        specs.push_back(e2e::TestWindow{title});
    }
    DWORD t0 = ::GetTickCount();
    result.started = shell.Start() && apps.Start(specs);
    result.startSeconds = (::GetTickCount() - t0) / 1000.0;
    if (!result.started)
        return result;
    Panel panel;
    t0 = ::GetTickCount();
    result.opened = panel.Open(windows);
    result.openSeconds = (::GetTickCount() - t0) / 1000.0;
    if (!result.opened) {
        panel.Kill();
        return result;
    }
    result.rect = panel.Rect();
    result.screen = e2e::ScreenSize();
    result.fits = result.rect.top >= 0 && result.rect.bottom <= result.screen.cy;
    t0 = ::GetTickCount();
    e2e::Tap(panel.CloseAllButton());
    // The test program ends once its last window is gone.
    result.appEnded = apps.Proc().WaitExit(60000);
    result.closeSeconds = (::GetTickCount() - t0) / 1000.0;
    for (const std::string& line : apps.Lines())
        result.closed += line.size() > 6 && line.compare(line.size() - 6, 6, " CLOSE") == 0 ? 1 : 0;
    result.panelClosed = panel.WaitClosed();
    panel.Kill();
    e2e::ResetSuiteRegistry();
    return result;
}

struct GaugeLoad {
    int started = 0;  // extra processes running
    bool monitorStarted = false;
    double startSeconds = 0;
    std::vector<DWORD> gaps;  // ms between rows-log replacements
    double Mean() const
    {
        double sum = 0;
        for (DWORD g : gaps)
            sum += g;
        return gaps.empty() ? 0 : sum / gaps.size();
    }
    DWORD Min() const { return gaps.empty() ? 0 : *std::min_element(gaps.begin(), gaps.end()); }
    DWORD Max() const { return gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end()); }
};

// The monitor's cycle times with this many extra processes running.
inline GaugeLoad RunGaugeLoad(int processes, int cycles)
{
    GaugeLoad result;
    e2e::KillProcessesNamed(L"Gaugewell.exe");
    std::vector<e2e::Process> load(processes);
    DWORD t0 = ::GetTickCount();
    // Under load Wine now and then refuses a process start for a moment: try again.
    for (e2e::Process& p : load) {
        bool ok = false;
        for (int attempt = 0; attempt < 3 && !ok; ++attempt)
            ok = p.Start(GaugeLoadPath()) || (::Sleep(50), false);
        result.started += ok ? 1 : 0;
    }
    result.startSeconds = (::GetTickCount() - t0) / 1000.0;
    RowsLog rows;
    e2e::Shell shell;
    e2e::Process monitor;
    result.monitorStarted = shell.Start() && monitor.Start(e2e::ProgramPath(L"Gaugewell.exe")) &&
                            e2e::WaitForWindow(nullptr, L"Gaugewell", 10000);
    if (result.monitorStarted) {
        // Warm-up: the first cycles fill the list.
        rows.WaitNext();
        DWORD last = rows.WaitNext();
        for (int i = 0; i < cycles && last; ++i) {
            const DWORD at = rows.WaitNext();
            if (!at)
                break;
            result.gaps.push_back(at - last);
            last = at;
        }
    }
    monitor.Kill();
    for (e2e::Process& p : load)
        p.Kill();
    return result;
}

}  // namespace soak
