#pragma once
// The task switcher's panel over the stand-in shell and test windows. Its
// places come from the task switcher's own layout for the screen's scale and
// the number of tasks: button bar, Today as row 0, task rows, the options row
// and the command icons, in window coordinates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScreenCapture.h"
#include "base/win32/RectConvert.h"
#include "e2e.h"
#include "flipdeck/core/PanelLayout.h"
#include "kit/core/MessageBoxLayout.h"

constexpr COLORREF PANEL_HIGHLIGHT = RGB(91, 143, 248);
constexpr COLORREF PANEL_BLACK = RGB(0, 0, 0);
constexpr COLORREF PANEL_WHITE = RGB(255, 255, 255);

// The command icons, counted from the right.
constexpr int PANEL_POWER = 0;
constexpr int PANEL_SOFT_RESET = 1;
constexpr int PANEL_SCREEN_CAPTURE = 2;
constexpr int PANEL_PROCESS_MONITOR = 3;

// The layout the task switcher computes for this screen with this many tasks.
inline PanelLayout ExpectedPanelLayout(int tasks, const PanelSettings& settings = PanelSettings{})
{
    const SIZE screen = e2e::ScreenSize();
    // Landscape and square screens have the shorter height budget.
    const bool portrait = screen.cy > screen.cx;
    return ComputeLayout(settings, tasks, e2e::ScreenScale(), screen.cx, portrait);
}

class PanelRun : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e2e::RealInputReady());
        m_s = e2e::ScreenScale();
        m_screen = e2e::ScreenSize();
        e2e::KillProcessesNamed(L"Flipdeck.exe");
        e2e::ResetSuiteRegistry();
        ::DeleteFileW(e2e::ProgramPath(L"Except.data").c_str());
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
        StartAppWindows(windows);
    }
    void StartAppWindows(const std::vector<e2e::TestWindow>& windows)
    {
        ASSERT_TRUE(m_apps.Start(windows));
        m_tasks = static_cast<int>(windows.size());
        HWND front = m_apps.Window(m_tasks - 1);
        ASSERT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == front; }));
    }

    // Starts the task switcher and waits until its panel stands in front, painted
    // (the frame's left column comes with the one blit of the whole panel) when
    // it has its skin. The layout follows m_tasks and m_settings.
    void OpenPanel(const std::wstring& exe = e2e::ProgramPath(L"Flipdeck.exe"), bool skinned = true)
    {
        ASSERT_TRUE(m_panelProcess.Start(exe));
        m_panel = e2e::WaitForPanelWindow(m_panelProcess.Id());
        ASSERT_TRUE(m_panel) << "no panel window";
        m_rect = e2e::WindowRect(m_panel);
        m_layout = ExpectedPanelLayout(m_tasks, m_settings);
        ASSERT_TRUE(e2e::WaitUntil([&] {
            return ::GetForegroundWindow() == m_panel &&
                   (!skinned || e2e::ScreenPixel(m_rect.left, m_rect.top + 30 * m_s) == PANEL_BLACK);
        })) << "panel not in front" << (skinned ? ", painted" : "");
        ASSERT_TRUE(m_panelProcess.WaitIdle());
    }

    bool PanelClosed(DWORD timeoutMs = 5000) { return m_panelProcess.WaitExit(timeoutMs); }

    // The question the panel asks: its process's other top-level window.
    HWND WaitForQuestion() { return e2e::WaitForOtherWindow(m_panelProcess.Id(), m_panel); }
    // Where an answer of the question is: the system box's own button, or the
    // skinned box's, Yes on the left and No on the right of the row 16·S above
    // its bottom edge once the box stands still.
    POINT AnswerButton(HWND box, int id) const
    {
        if (HWND button = ::GetDlgItem(box, id))
            return e2e::CentreOf(e2e::WindowRect(button));
        // The box grows into place: wait until it stands still at full width.
        e2e::WaitUntil([&] {
            const RECT rc = e2e::WaitUntilSettled(box, 200);
            return rc.right - rc.left >= MSGBOX_BASE_WIDTH * m_s;
        });
        RECT client{};
        ::GetClientRect(box, &client);
        POINT pt{(id == IDYES ? 76 : 160) * m_s, client.bottom - 16 * m_s};
        ::ClientToScreen(box, &pt);
        return pt;
    }

    // After "Add to Exception" on title's row: the options program started with
    // the title handed over, and the panel closed.
    void ExpectHandedToOptions(const std::wstring& title)
    {
        EXPECT_TRUE(e2e::WaitForOptionsProgram()) << "options program not started";
        // The options program takes the title and empties the value at once, so
        // the value holds the title or, once taken, nothing.
        std::wstring ignored;
        EXPECT_TRUE(e2e::ReadRegistryString(e2e::FLIPDECK_KEY, L"Task Ignore", &ignored));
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

    // The layout's places, in window coordinates.
    int Top() const { return m_layout.top; }
    int ListHeight() const { return m_layout.listHeight; }
    RECT Button(int button) const { return ToRECT(m_layout.buttons[button]); }
    RECT Row(int row) const { return ToRECT(m_layout.rows[row]); }
    RECT RowText(int row) const { return ToRECT(m_layout.RowTextRect(row)); }
    RECT CloseIcon(int task) const { return ToRECT(m_layout.closeIcons[task]); }
    RECT OptionsRow() const { return ToRECT(m_layout.optionsRow); }
    RECT CommandIcon(int k) const { return ToRECT(m_layout.commandIcons[k]); }

    // Window coordinates of the panel to the screen.
    POINT At(int x, int y) const { return POINT{m_rect.left + x, m_rect.top + y}; }
    POINT Centre(const RECT& r) const { return At((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    POINT ButtonCentre(int button) const { return Centre(Button(button)); }
    // Row 0 is Today.
    POINT RowCentre(int row) const { return Centre(Row(row)); }
    POINT CloseIconCentre(int task) const { return Centre(CloseIcon(task)); }
    POINT CommandIconCentre(int k) const { return Centre(CommandIcon(k)); }

    int m_s = 1;
    // The tasks the panel lists and the buttons it shows, for its layout.
    int m_tasks = 0;
    PanelSettings m_settings;
    SIZE m_screen{};
    e2e::Shell m_shell;
    e2e::TestApp m_apps;
    e2e::Process m_panelProcess;
    HWND m_panel = nullptr;
    RECT m_rect{};
    PanelLayout m_layout;
};
