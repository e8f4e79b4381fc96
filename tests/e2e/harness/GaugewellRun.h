#pragma once
// Starts the monitor (with the stand-in shell) and reads the rows it writes
// after each merge, and when its sampler is held or let go, to the file named
// by GAUGEWELL_ROWS_LOG.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "e2e.h"

struct GaugeRow {
    DWORD pid = 0;
    std::string name;
    double cpu = 0;
    double memory = 0;
};

struct GaugeRows {
    std::string view;
    int selected = -1;
    int top = 0;
    int merges = 0;
    bool paused = false; // the stylus holds the scroll bar: no merge lands
    std::vector<GaugeRow> rows;
    int IndexOf(DWORD pid) const
    {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].pid == pid)
                return static_cast<int>(i);
        return -1;
    }
};

class GaugewellRun {
public:
    bool Start(const std::wstring& exe = e2e::ProgramPath(L"Gaugewell.exe"))
    {
        e2e::KillProcessesNamed(L"Gaugewell.exe");
        m_log = e2e::ScratchPath(L"gaugewell-rows.txt");
        ::SetEnvironmentVariableW(L"GAUGEWELL_ROWS_LOG", m_log.c_str());
        ::DeleteFileW((m_log + L".warning").c_str());
        if (!m_shell.Start() || !m_process.Start(exe))
            return false;
        m_frame = e2e::WaitForWindow(nullptr, L"Gaugewell", 10000);
        return m_frame != nullptr;
    }
    HWND Frame() const { return m_frame; }
    e2e::Process& Proc() { return m_process; }

    GaugeRows Read() const
    {
        GaugeRows result;
        for (const std::string& line : e2e::ReadLines(m_log)) {
            char view[8] = "";
            int paused = 0;
            if (std::sscanf(line.c_str(), "VIEW %7s SELECTED %d TOP %d MERGES %d PAUSED %d", view, &result.selected,
                            &result.top, &result.merges, &paused) >= 3) {
                result.view = view;
                result.paused = paused != 0;
                continue;
            }
            GaugeRow row;
            char name[300] = "";
            unsigned long pid = 0;
            // Names may hold blanks: the pid comes first, the two values last.
            if (std::sscanf(line.c_str(), "ROW %lu", &pid) != 1)
                continue;
            const size_t first = line.find(' ', 4);
            const size_t valuesAt = line.rfind(' ', line.rfind(' ') - 1);
            if (first == std::string::npos || valuesAt == std::string::npos || valuesAt <= first)
                continue;
            row.pid = pid;
            row.name = line.substr(first + 1, valuesAt - first - 1);
            std::sscanf(line.c_str() + valuesAt, " %lf %lf", &row.cpu, &row.memory);
            (void)name;
            result.rows.push_back(row);
        }
        return result;
    }
    // Polls the rows until the condition holds; the last rows read go to *last.
    bool WaitRows(const std::function<bool(const GaugeRows&)>& condition, DWORD timeoutMs, GaugeRows* last = nullptr)
    {
        GaugeRows rows;
        const bool ok = e2e::WaitUntil(
            [&] {
                rows = Read();
                return !rows.rows.empty() && condition(rows);
            },
            timeoutMs);
        if (last)
            *last = rows;
        return ok;
    }
    // The text of the last terminate warning the monitor showed.
    std::string Warning() const
    {
        const std::vector<std::string> lines = e2e::ReadLines(m_log + L".warning");
        return lines.empty() ? std::string() : lines.front();
    }
    // The list window inside the frame, and a point of its client area on the screen.
    HWND List() const { return ::FindWindowExW(m_frame, nullptr, L"FormulasWnd", nullptr); }
    POINT ListPoint(int x, int y) const
    {
        POINT p{x, y};
        ::ClientToScreen(List(), &p);
        return p;
    }
    // The "Process" header: a tap sorts by name, A to Z first, from the next merge.
    POINT ProcessHeader() const
    {
        const int s = e2e::ScreenScale();
        return FramePoint(40 * s, 33 * s);
    }
    // Terminate, below the list at the frame's bottom right.
    POINT TerminateButton() const
    {
        const int s = e2e::ScreenScale();
        return FramePoint(197 * s, 256 * s);
    }
    // Taps "Process" once the first rows are in.
    bool SortByName()
    {
        if (!WaitRows([](const GaugeRows&) { return true; }, 3000))
            return false;
        e2e::Tap(ProcessHeader());
        return true;
    }
    POINT FramePoint(int x, int y) const
    {
        POINT p{x, y};
        ::ClientToScreen(m_frame, &p);
        return p;
    }

    ~GaugewellRun()
    {
        m_process.Kill();
        ::SetEnvironmentVariableW(L"GAUGEWELL_ROWS_LOG", nullptr);
    }

private:
    e2e::Shell m_shell;
    e2e::Process m_process;
    std::wstring m_log;
    HWND m_frame = nullptr;
};

inline std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

inline bool NamesSorted(const GaugeRows& r, bool ascending)
{
    for (size_t i = 1; i < r.rows.size(); ++i) {
        const std::string a = Lower(r.rows[i - 1].name), b = Lower(r.rows[i].name);
        if (ascending ? a > b : a < b)
            return false;
    }
    return true;
}

// A process id as the monitor shows it: eight hex digits.
inline std::string Hex8(DWORD value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%08lX", static_cast<unsigned long>(value));
    return text;
}

// Screen point of a row's middle (rows start at the list's top, 43s into the frame).
inline POINT RowPoint(const GaugewellRun& run, int index)
{
    const int s = e2e::ScreenScale();
    return run.FramePoint(60 * s, 43 * s + index * 18 * s + 9 * s);
}

// Copies of the load program under another name, each started as asked.
class LoadCopies {
public:
    explicit LoadCopies(const std::wstring& name) : m_exe(e2e::ScratchPath(name))
    {
        ::CopyFileW((e2e::DriverDir() + L"GaugeLoad.exe").c_str(), m_exe.c_str(), FALSE);
    }
    ~LoadCopies()
    {
        m_processes.clear();
        ::DeleteFileW(m_exe.c_str());
    }
    bool Start(int count, const std::wstring& args = L"idle")
    {
        for (int i = 0; i < count; ++i) {
            auto process = std::make_unique<e2e::Process>();
            if (!process->Start(m_exe, args))
                return false;
            m_processes.push_back(std::move(process));
        }
        return true;
    }
    std::vector<std::unique_ptr<e2e::Process>>& All() { return m_processes; }

private:
    std::wstring m_exe;
    std::vector<std::unique_ptr<e2e::Process>> m_processes;
};

// The monitor's warning box, once it has opened to its full width.
inline HWND WaitForWarning(DWORD pid)
{
    const int s = e2e::ScreenScale();
    HWND box = nullptr;
    e2e::WaitUntil([&] {
        box = nullptr;
        for (HWND w : e2e::WindowsOfProcess(pid)) {
            const RECT r = e2e::WindowRect(w);
            if (e2e::WindowClass(w) == L"#32770" && r.right - r.left == 236 * s)
                box = w;
        }
        return box != nullptr;
    });
    return box;
}
