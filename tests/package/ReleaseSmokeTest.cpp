// The unpacked release ZIP, used as a person uses it on a fresh Windows: the
// shell, then Tapwatch; taps in the taskbar's corner open the panel, whose
// icons and options row start the other programs; Tapwatch's stop switch
// gives the corner back to the taskbar. smoke.sh runs this in a new Wine
// prefix and checks afterwards what was written where.
#include <gtest/gtest.h>

#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PanelRun.h"
#include "base/ShellContract.h"
#include "e2e.h"

namespace {

// Cold starts in a new prefix are slow: every program loads for the first time.
constexpr DWORD WAIT_MS = 20000;
// A whole PNG: the signature at the start and the IEND chunk at the end.
bool IsCompletePng(const std::vector<unsigned char>& bytes)
{
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() > 20 && std::memcmp(bytes.data(), SIGNATURE, 8) == 0 &&
           std::memcmp(bytes.data() + bytes.size() - 8, "IEND", 4) == 0;
}

std::string EnvironmentValue(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = L"";
    const DWORD n = ::GetEnvironmentVariableW(name, value, MAX_PATH);
    return n > 0 && n < MAX_PATH ? e2e::Narrow(value) : std::string();
}

class ReleaseSmoke : public testing::Test {
protected:
    void SetUp() override
    {
        m_s = e2e::ScreenScale();
        m_screen = e2e::ScreenSize();
        m_corner = POINT{m_screen.cx - 13 * m_s, 13 * m_s};
        m_shellLog = e2e::Widen(EnvironmentValue(L"SUITE_SHELL_LOG"));
        ASSERT_FALSE(m_shellLog.empty()) << "SUITE_SHELL_LOG names the taskbar's log";
        ASSERT_TRUE(e2e::RealInputReady());
    }

    // A failed step leaves its programs running; the prefix is saved only once all have ended.
    void TearDown() override
    {
        for (const wchar_t* name : {L"Flipdeck.exe", L"Gaugewell.exe", L"FD Option.exe", L"Snapframe.exe", L"Tapwatch.exe"})
            e2e::KillProcessesNamed(name);
    }

    // The panel of a running Flipdeck, at the screen's top-right corner.
    HWND FindPanel() const
    {
        for (DWORD pid : e2e::ProcessesNamed(L"Flipdeck.exe")) {
            for (HWND hwnd : e2e::WindowsOfProcess(pid)) {
                const RECT rc = e2e::WindowRect(hwnd);
                if (rc.top == 0 && rc.right == m_screen.cx && rc.right - rc.left == PANEL_WIDTH * m_s)
                    return hwnd;
            }
        }
        return nullptr;
    }

    // A program that went full screen hides the taskbar; the shell shows it
    // again shortly after that program has gone.
    bool TaskbarUnderCorner() const
    {
        return e2e::WaitUntil([&] {
            HWND taskbar = ::FindWindowW(TASKBAR_CLASS, nullptr);
            return taskbar && ::WindowFromPoint(m_corner) == taskbar;
        }, WAIT_MS);
    }

    // Taps the corner and waits for the panel in front; its layout is the one
    // whose height matches, whatever tasks it lists.
    bool OpenPanelByTap(RECT& panelRect, PanelLayout& layout)
    {
        if (!TaskbarUnderCorner()) {
            ADD_FAILURE() << "the taskbar is not under the corner; " << Describe();
            return false;
        }
        if (!e2e::RealTap(m_corner)) {
            ADD_FAILURE() << "no real tap";
            return false;
        }
        HWND panel = nullptr;
        if (!e2e::WaitUntil([&] { return (panel = FindPanel()) && ::GetForegroundWindow() == panel; }, WAIT_MS)) {
            ADD_FAILURE() << Describe();
            return false;
        }
        panelRect = e2e::WindowRect(panel);
        for (int tasks = 0; tasks < 32; ++tasks) {
            layout = ExpectedPanelLayout(tasks);
            if (layout.window.bottom == panelRect.bottom - panelRect.top)
                return true;
        }
        ADD_FAILURE() << "no layout is " << panelRect.bottom - panelRect.top << " pixels high";
        return false;
    }

    // What is on the screen and what the taskbar last saw, for a failed wait.
    std::string Describe() const
    {
        std::string text = "Flipdeck windows:";
        for (DWORD pid : e2e::ProcessesNamed(L"Flipdeck.exe")) {
            for (HWND hwnd : e2e::WindowsOfProcess(pid)) {
                const RECT rc = e2e::WindowRect(hwnd);
                text += " (" + std::to_string(rc.left) + "," + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) +
                        "," + std::to_string(rc.bottom) + ")";
            }
        }
        HWND front = ::GetForegroundWindow();
        text += "; in front: " + e2e::Narrow(e2e::WindowClass(front)) + " \"" + e2e::Narrow(e2e::WindowTitle(front)) +
                "\"; taskbar saw:";
        const std::vector<std::string> lines = e2e::ReadLines(m_shellLog);
        for (size_t i = lines.size() > 6 ? lines.size() - 6 : 0; i < lines.size(); ++i)
            text += " [" + lines[i] + "]";
        return text;
    }

    bool TapInPanel(const RECT& panelRect, const Rect& target)
    {
        return e2e::RealTap(POINT{panelRect.left + (target.left + target.right) / 2,
                                  panelRect.top + (target.top + target.bottom) / 2});
    }

    bool PanelGone() const
    {
        return e2e::WaitUntil([&] { return e2e::ProcessesNamed(L"Flipdeck.exe").empty(); }, WAIT_MS);
    }

    int m_s = 1;
    SIZE m_screen{};
    POINT m_corner{};
    std::wstring m_shellLog;
};

TEST_F(ReleaseSmoke, TheUnpackedFolderWorksAndTapwatchStopsCleanly)
{
    // The user has chosen "open the panel" for a tap, as FD Option offers.
    ASSERT_TRUE(e2e::WriteRegistryDword(e2e::FLIPDECK_KEY, L"Tab", 2));

    e2e::Process shell;
    ASSERT_TRUE(shell.Start(e2e::ProgramPath(L"PocketShell.exe")));
    ASSERT_TRUE(e2e::WaitForWindow(TASKBAR_CLASS, nullptr, WAIT_MS)) << "no taskbar";
    ASSERT_TRUE(e2e::WaitForWindow(TODAY_CLASS, TODAY_TITLE, WAIT_MS)) << "no Today screen";

    e2e::Process tapwatch;
    ASSERT_TRUE(tapwatch.Start(e2e::ProgramPath(L"Tapwatch.exe")));
    // "OldProc" holds the taskbar's own procedure once the hook is on it.
    DWORD oldProc = 0;
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::ReadRegistryDword(e2e::FLIPDECK_KEY, L"OldProc", &oldProc) && oldProc; },
                               WAIT_MS))
        << "Tapwatch did not hook the taskbar";

    RECT panel{};
    PanelLayout layout;
    ASSERT_TRUE(OpenPanelByTap(panel, layout)) << "a tap in the corner opened no panel";
    ASSERT_TRUE(TapInPanel(panel, layout.commandIcons[PANEL_PROCESS_MONITOR]));
    HWND monitor = e2e::WaitForWindow(nullptr, L"Gaugewell", WAIT_MS);
    ASSERT_NE(nullptr, monitor) << "the process monitor icon started no Gaugewell";
    ASSERT_TRUE(PanelGone());
    ::PostMessageW(monitor, WM_CLOSE, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(monitor); }, WAIT_MS));

    const std::wstring capture = e2e::DocumentsFolder() + L"\\Snapframe001.png";
    ASSERT_TRUE(e2e::ReadBytes(capture).empty()) << "Documents starts without captures";
    ASSERT_TRUE(OpenPanelByTap(panel, layout)) << "the second tap opened no panel";
    ASSERT_TRUE(TapInPanel(panel, layout.commandIcons[PANEL_SCREEN_CAPTURE]));
    EXPECT_TRUE(e2e::WaitUntil([&] { return IsCompletePng(e2e::ReadBytes(capture)); }, WAIT_MS))
        << "no capture at " << e2e::Narrow(capture);
    ASSERT_TRUE(PanelGone());
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::ProcessesNamed(L"Snapframe.exe").empty(); }, WAIT_MS));

    ASSERT_TRUE(OpenPanelByTap(panel, layout)) << "the third tap opened no panel";
    ASSERT_TRUE(TapInPanel(panel, layout.optionsRow));
    HWND options = e2e::WaitForWindow(nullptr, L"FD Option", WAIT_MS);
    ASSERT_NE(nullptr, options) << "the options row started no FD Option";
    ASSERT_TRUE(PanelGone());
    ::PostMessageW(options, WM_CLOSE, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(options); }, WAIT_MS));

    e2e::Process stop;
    ASSERT_TRUE(stop.Start(e2e::ProgramPath(L"Tapwatch.exe"), L"-stop"));
    DWORD code = 99;
    ASSERT_TRUE(stop.WaitExit(WAIT_MS, &code)) << "Tapwatch.exe -stop did not return";
    EXPECT_EQ(0u, code);
    code = 99;
    ASSERT_TRUE(tapwatch.WaitExit(WAIT_MS, &code)) << "the running Tapwatch did not end";
    EXPECT_EQ(0u, code);

    // With the hook on, a tap's release is swallowed and replaced by one at
    // (0, 0); now both the press and the real release reach the taskbar. The
    // press comes as a double click when the system pairs it with the last tap.
    ASSERT_TRUE(TaskbarUnderCorner()) << Describe();
    const size_t seen = e2e::ReadLines(m_shellLog).size();
    ASSERT_TRUE(e2e::RealTap(m_corner));
    char down[64], doubleDown[64], up[64];
    std::snprintf(down, sizeof(down), "LBUTTONDOWN 1 %ld %ld", m_corner.x, m_corner.y);
    std::snprintf(doubleDown, sizeof(doubleDown), "LBUTTONDBLCLK 1 %ld %ld", m_corner.x, m_corner.y);
    std::snprintf(up, sizeof(up), "LBUTTONUP 0 %ld %ld", m_corner.x, m_corner.y);
    std::vector<std::string> after;
    EXPECT_TRUE(e2e::WaitUntil([&] {
        const std::vector<std::string> lines = e2e::ReadLines(m_shellLog);
        after.assign(lines.begin() + std::min(seen, lines.size()), lines.end());
        return (e2e::HasLine(after, down) || e2e::HasLine(after, doubleDown)) && e2e::HasLine(after, up);
    }, WAIT_MS)) << "the tap did not reach the taskbar unchanged";
    EXPECT_FALSE(e2e::HasLine(after, "LBUTTONUP 0 0 0"));
    EXPECT_TRUE(e2e::ProcessesNamed(L"Flipdeck.exe").empty());

    shell.Kill();
}

}  // namespace
