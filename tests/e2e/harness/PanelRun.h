#pragma once
// The task switcher's panel over the stand-in shell and test windows, with its
// places worked out from the layout rules: button bar T = 23·S, Today as row 0,
// rows 20·S high from T + S, then the options row and the command icons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenCapture.h"
#include "e2e.h"

constexpr COLORREF PANEL_HIGHLIGHT = RGB(91, 143, 248);
constexpr COLORREF PANEL_BLACK = RGB(0, 0, 0);
constexpr COLORREF PANEL_WHITE = RGB(255, 255, 255);
constexpr wchar_t FLIPDECK_KEY[] = L"Software\\ZANDREL\\Velmora\\Flipdeck";

class PanelRun : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e2e::RealInputAvailable()) << "no real-input agent: run under tests/e2e/wine-run.sh";
        m_s = e2e::ScreenScale();
        m_screen = e2e::ScreenSize();
        e2e::KillProcessesNamed(L"Flipdeck.exe");
        e2e::ResetSuiteRegistry();
        ::DeleteFileW(e2e::ProgramPath(L"Except.data").c_str());
        m_optionLog = e2e::ScratchPath(L"fd-option.log");
        ::SetEnvironmentVariableW(L"FD_OPTION_LOG", m_optionLog.c_str());
        ASSERT_TRUE(m_shell.Start());
    }

    void TearDown() override
    {
        m_panelProcess.Kill();
        e2e::KillProcessesNamed(L"Flipdeck.exe");
        e2e::KillProcessesNamed(L"FD Option.exe");
        m_apps.Stop();
        ::DeleteFileW(e2e::ProgramPath(L"Except.data").c_str());
        e2e::ResetSuiteRegistry();
        m_shell.Stop();
    }

    // Test windows, the last one in front; it holds the foreground when this returns.
    void StartWindows(const std::vector<std::wstring>& titles)
    {
        std::vector<e2e::TestWindow> windows;
        for (const std::wstring& title : titles)
            windows.push_back(e2e::TestWindow{title});
        ASSERT_TRUE(m_apps.Start(windows));
        m_tasks = static_cast<int>(titles.size());
        HWND front = m_apps.Window(m_tasks - 1);
        ASSERT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == front; }));
    }

    // Starts the task switcher and waits until its panel stands painted in front.
    void OpenPanel()
    {
        ASSERT_TRUE(m_panelProcess.Start(e2e::ProgramPath(L"Flipdeck.exe")));
        m_panel = e2e::WaitForPanelWindow(m_panelProcess.Id());
        ASSERT_TRUE(m_panel) << "no panel window";
        m_rect = e2e::WindowRect(m_panel);
        // The frame's left column comes with the one blit of the whole panel.
        ASSERT_TRUE(e2e::WaitUntil([&] {
            return ::GetForegroundWindow() == m_panel && e2e::ScreenPixel(m_rect.left, m_rect.top + 30 * m_s) == PANEL_BLACK;
        })) << "panel not painted in front";
    }

    bool PanelClosed(DWORD timeoutMs = 5000) { return m_panelProcess.WaitExit(timeoutMs); }

    // After "Add to Exception" on title's row: the options program started with
    // the title handed over, and the panel closed.
    void ExpectHandedToOptions(const std::wstring& title)
    {
        EXPECT_TRUE(e2e::WaitForOptionsProgram(m_optionLog)) << "options program not started";
        // The stand-in saw the title already written when it started.
        const std::vector<std::string> started = e2e::ReadLines(m_optionLog);
        if (!started.empty()) {
            EXPECT_TRUE(e2e::HasLine(started, "STARTED " + e2e::Narrow(title)));
        }
        // The real options program takes the title and empties the value at once,
        // so the value holds the title or, once taken, nothing.
        std::wstring ignored;
        EXPECT_TRUE(e2e::ReadRegistryString(FLIPDECK_KEY, L"Task Ignore", &ignored));
        EXPECT_TRUE(ignored == title || ignored.empty()) << e2e::Narrow(ignored);
        EXPECT_TRUE(PanelClosed());
    }
    ScreenCapture Shot() const { return ScreenCapture(m_rect); }
    // Waits until the panel's pixels satisfy the check; the last capture goes to *shot.
    bool WaitShot(const std::function<bool(const ScreenCapture&)>& check, ScreenCapture* shot = nullptr) const
    {
        ScreenCapture last(RECT{0, 0, 0, 0});
        const bool ok = e2e::WaitUntil([&] {
            last = Shot();
            return check(last);
        }, 3000);
        if (shot)
            *shot = last;
        return ok;
    }

    // Layout values with all buttons and Today shown.
    int T() const { return 23 * m_s; }
    int L() const { return 20 * m_s * (1 + m_tasks); }
    RECT Row(int row) const
    {
        const int top = T() + m_s + 20 * m_s * row;
        return RECT{4 * m_s, top, 158 * m_s, top + 20 * m_s};
    }
    RECT RowText(int row) const
    {
        const int top = T() + 3 * m_s + 20 * m_s * row;
        return RECT{30 * m_s, top, 138 * m_s, top + 16 * m_s};
    }
    RECT CloseIcon(int task) const
    {
        const int top = T() + 3 * m_s + 20 * m_s * (1 + task);
        return RECT{142 * m_s, top, 158 * m_s, top + 16 * m_s};
    }
    RECT CommandIcon(int k) const
    {
        return RECT{141 * m_s - 20 * m_s * k, T() + L() + 24 * m_s, 161 * m_s - 20 * m_s * k, T() + L() + 44 * m_s};
    }

    // Window coordinates of the panel to the screen.
    POINT At(int x, int y) const { return POINT{m_rect.left + x, m_rect.top + y}; }
    POINT Centre(const RECT& r) const { return At((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

    int m_s = 1;
    int m_tasks = 0;
    SIZE m_screen{};
    e2e::Shell m_shell;
    e2e::TestApp m_apps;
    e2e::Process m_panelProcess;
    HWND m_panel = nullptr;
    RECT m_rect{};
    std::wstring m_optionLog;
};
