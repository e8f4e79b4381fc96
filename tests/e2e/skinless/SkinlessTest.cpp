// The task switcher and the monitor copied into a folder of their own, with the
// skin and sound folders missing or cut short: both still start and work,
// without pictures, and ask their questions through the system's message box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e.h"
#include "tests/e2e/gaugewell/GaugewellRun.h"

namespace {

enum class Skin { Missing, Damaged };

// Copies a folder's files with every archive and sound cut to half its length;
// the two text files that name them stay whole, so the programs do reach them.
bool CopyDamaged(const std::wstring& from, const std::wstring& to)
{
    ::CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((from + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const std::wstring name = found.cFileName;
        const std::wstring target = to + L"\\" + name;
        ok = ::CopyFileW((from + L"\\" + name).c_str(), target.c_str(), FALSE) && ok;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, L".inf") == 0)
            continue;
        HANDLE file = ::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ok = file != INVALID_HANDLE_VALUE && ok;
        if (file != INVALID_HANDLE_VALUE) {
            ::SetFilePointer(file, static_cast<LONG>(found.nFileSizeLow / 2), nullptr, FILE_BEGIN);
            ok = ::SetEndOfFile(file) && ok;
            ::CloseHandle(file);
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return ok;
}

// A folder holding the program and, for a damaged skin, cut copies of the skin
// and sound folders; empty when the copy failed.
std::wstring CopyProgram(const wchar_t* program, Skin skin)
{
    const std::wstring folder = e2e::ScratchPath(std::wstring(L"skinless-") + program) + L"\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring copy = folder + program;
    if (!::CopyFileW(e2e::ProgramPath(program).c_str(), copy.c_str(), FALSE))
        return L"";
    if (skin == Skin::Damaged) {
        for (const wchar_t* sub : {L"interfaces", L"Sound"}) {
            if (!CopyDamaged(e2e::ProgramPath(sub), folder + sub))
                return L"";
        }
    }
    return copy;
}

// The system's box: a dialog with the answer buttons as its own controls.
HWND WaitForSystemBox(DWORD pid, int button)
{
    HWND box = nullptr;
    e2e::WaitUntil([&] {
        for (HWND w : e2e::WindowsOfProcess(pid)) {
            if (e2e::WindowClass(w) == L"#32770" && ::GetDlgItem(w, button))
                box = w;
        }
        return box != nullptr;
    }, 10000);
    return box;
}

class Skinless : public testing::TestWithParam<Skin> {
protected:
    void SetUp() override
    {
        m_s = e2e::ScreenScale();
        m_screen = e2e::ScreenSize();
        e2e::KillProcessesNamed(L"Flipdeck.exe");
        e2e::ResetSuiteRegistry();
    }
    void TearDown() override
    {
        e2e::KillProcessesNamed(L"Flipdeck.exe");
        e2e::KillProcessesNamed(L"Gaugewell.exe");
        e2e::ResetSuiteRegistry();
    }

    // Starts the panel and waits until it is in front; its rectangle goes to m_panelRect.
    bool OpenPanel(e2e::Process& panel, const std::wstring& exe)
    {
        HWND window = nullptr;
        if (!panel.Start(exe))
            return false;
        if (!e2e::WaitUntil([&] {
                for (HWND hwnd : e2e::WindowsOfProcess(panel.Id())) {
                    const RECT rc = e2e::WindowRect(hwnd);
                    if (rc.right == m_screen.cx && rc.right - rc.left == 162 * m_s)
                        window = hwnd;
                }
                return window && ::GetForegroundWindow() == window;
            }, 10000))
            return false;
        m_panelRect = e2e::WindowRect(window);
        return panel.WaitIdle();
    }
    POINT PanelPoint(int x, int y) const { return POINT{m_panelRect.left + x, m_panelRect.top + y}; }

    int m_s = 1;
    SIZE m_screen{};
    RECT m_panelRect{};
};

TEST_P(Skinless, TheSwitcherListsSwitchesAndAsksThroughTheSystemBox)
{
    const std::wstring exe = CopyProgram(L"Flipdeck.exe", GetParam());
    ASSERT_FALSE(exe.empty());
    e2e::Shell shell;
    ASSERT_TRUE(shell.Start());
    e2e::TestApp apps;
    ASSERT_TRUE(apps.Start({{L"Alpha"}, {L"Bravo"}}));
    ASSERT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == apps.Window(1); }));

    e2e::Process panel;
    ASSERT_TRUE(OpenPanel(panel, exe));
    EXPECT_EQ(m_panelRect.bottom - m_panelRect.top, 23 * m_s + 20 * m_s * 3 + 45 * m_s);
    // Rows under the button bar: Today, Bravo, Alpha.
    e2e::Tap(PanelPoint(81 * m_s, 23 * m_s + m_s + 20 * m_s * 2 + 10 * m_s));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == apps.Window(0); }));
    EXPECT_TRUE(panel.WaitExit(5000));

    e2e::Process again;
    ASSERT_TRUE(OpenPanel(again, exe));
    shell.ClearLog();
    // The soft reset icon, second from the right in the command bar.
    e2e::Tap(PanelPoint(131 * m_s, 23 * m_s + 20 * m_s * 3 + 34 * m_s));
    HWND box = WaitForSystemBox(again.Id(), IDNO);
    ASSERT_NE(nullptr, box) << "no system message box";
    ::PostMessageW(box, WM_COMMAND, IDNO, 0);
    EXPECT_TRUE(again.WaitExit(5000));
    EXPECT_FALSE(e2e::HasLine(shell.Lines(), "RESTART"));
}

TEST_P(Skinless, TheMonitorMeasuresAndWarnsThroughTheSystemBox)
{
    const std::wstring exe = CopyProgram(L"Gaugewell.exe", GetParam());
    ASSERT_FALSE(exe.empty());
    e2e::Process load;
    ASSERT_TRUE(load.Start(e2e::DriverDir() + L"GaugeLoad.exe", L"idle"));
    GaugewellRun run;
    ASSERT_TRUE(run.Start(exe));
    GaugeRows rows;
    ASSERT_TRUE(run.WaitRows([&](const GaugeRows& r) { return r.IndexOf(load.Id()) >= 0; }, 5000, &rows));
    const int s = m_s;
    // Sorted by name the load process comes near the top, on the first page.
    e2e::Tap(run.FramePoint(40 * s, 33 * s));
    ASSERT_TRUE(run.WaitRows([&](const GaugeRows& r) { return NamesSorted(r, true) && r.IndexOf(load.Id()) >= 0; },
                             5000, &rows));
    const int index = rows.IndexOf(load.Id());
    ASSERT_LT(index, 10);
    e2e::Tap(RowPoint(run, index));
    ASSERT_TRUE(run.WaitRows([&](const GaugeRows& r) { return r.selected == index && r.IndexOf(load.Id()) == index; },
                             5000, &rows))
        << "selected " << rows.selected << " of " << rows.rows.size() << ", wanted " << index;
    e2e::Tap(run.FramePoint(197 * s, 256 * s));

    HWND box = WaitForSystemBox(run.Proc().Id(), IDOK);
    ASSERT_NE(nullptr, box) << "no system message box";
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(load.WaitExit(5000));
    EXPECT_TRUE(run.Proc().Running());
}

INSTANTIATE_TEST_SUITE_P(SkinFolder, Skinless, testing::Values(Skin::Missing, Skin::Damaged),
                         [](const testing::TestParamInfo<Skin>& info) {
                             return info.param == Skin::Missing ? "Missing" : "Damaged";
                         });

}  // namespace
