// The task switcher's panel against the stand-in shell and test windows: its
// place and size, its rows, taps, the hold menu, keys and the soft reset.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PanelRun.h"
#include "e2e.h"

namespace {

constexpr COLORREF HIGHLIGHT = PANEL_HIGHLIGHT;
constexpr COLORREF BLACK = PANEL_BLACK;

class FlipdeckPanel : public PanelRun {
protected:
    // A point of row j's highlight fill that no text covers.
    POINT RowFillPoint(int row) const { return At(132 * m_s, Row(row).top + 4 * m_s); }
    bool PixelIs(POINT pt, COLORREF color) const { return e2e::ScreenPixel(pt.x, pt.y) == color; }
};

TEST_F(FlipdeckPanel, ListsQualifyingWindowsFrontToBackAtTheRightEdge)
{
    ASSERT_TRUE(e2e::WriteExceptionList({{L"Hidden Delta", true, false, false}}));
    StartAppWindows({{L"Alpha"}, {L"Hidden Delta"}, {L"Bravo"}, {L"Phone"},
                                              {L"Static Echo", L"Static"}, {L"Charlie"}});
    m_tasks = 3;  // the hidden, the phone and the static window are not listed
    OpenPanel();
    // Three tasks and the Today row under the button bar, against the right edge.
    const RECT expected = ToRECT(m_layout.window);
    EXPECT_EQ(m_layout.RowCount(), 4);
    EXPECT_EQ(m_rect.left, expected.left);
    EXPECT_EQ(m_rect.top, expected.top);
    EXPECT_EQ(m_rect.right, expected.right);
    EXPECT_EQ(m_rect.bottom, expected.bottom);
    // Missing settings are created with 1.
    for (const wchar_t* name : {L"Close Btn", L"Minimize Btn", L"Close All But Active Btn", L"Close All Btn", L"Today"}) {
        DWORD value = 0;
        EXPECT_TRUE(e2e::ReadRegistryDword(e2e::FLIPDECK_KEY, name, &value)) << e2e::Narrow(name);
        EXPECT_EQ(value, 1u) << e2e::Narrow(name);
    }

    // Front to back: Charlie, Bravo, Alpha; the third row is the backmost.
    e2e::Tap(RowCentre(3));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(0); }));
    EXPECT_TRUE(PanelClosed());
}

// Of the windows of a process whose program is shell32.exe, only those with an
// OK button in their caption are tasks.
TEST_F(FlipdeckPanel, OfTheShellProcessOnlyWindowsWithAnOkButtonAreListed)
{
    StartWindows({L"Alpha"});
    const std::wstring folder = e2e::ScratchPath(L"shell");
    // Scratch names come from the process id, which a later run may have again.
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
    const std::wstring shell = folder + L"\\shell32.exe";
    ASSERT_TRUE(::CopyFileW((e2e::DriverDir() + L"TestApp.exe").c_str(), shell.c_str(), FALSE));
    const std::wstring log = folder + L"\\shell.log";
    ::DeleteFileW(log.c_str());
    e2e::Process shellApp;
    ASSERT_TRUE(shellApp.Start(shell, L"--log \"" + log + L"\" --window \"Shell Notes\" TestAppWindow 0x0"
                                      L" --window \"Shell Calc\" TestAppWindow 0x80000000"));
    ASSERT_TRUE(e2e::WaitForLine(log, "READY", 10000));
    HWND calc = ::FindWindowW(L"TestAppWindow", L"Shell Calc");
    ASSERT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == calc; }));

    m_tasks = 2;  // Shell Calc in front, then Alpha; Shell Notes is not listed
    OpenPanel();
    EXPECT_EQ(m_rect.bottom, ToRECT(m_layout.window).bottom);
    e2e::Tap(RowCentre(2));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(0); }));
    EXPECT_TRUE(PanelClosed());
}

TEST_F(FlipdeckPanel, TapOnRowBringsItsWindowForwardAndCloses)
{
    StartWindows({L"Alpha", L"Bravo", L"Charlie"});
    OpenPanel();
    e2e::Tap(RowCentre(2));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(1); }));
    EXPECT_TRUE(PanelClosed());
}

TEST_F(FlipdeckPanel, CloseIconClosesItsTaskWithoutActivatingIt)
{
    StartWindows({L"Alpha", L"Bravo", L"Charlie"});
    OpenPanel();
    const size_t before = m_apps.LinesOf(1).size();
    e2e::Tap(CloseIconCentre(1));
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::HasLine(m_apps.LinesOf(1), "CLOSE"); }));
    EXPECT_TRUE(PanelClosed());
    const std::vector<std::string> lines = m_apps.LinesOf(1);
    for (size_t i = before; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].rfind("ACTIVATE 1", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].rfind("ACTIVATE 2", 0), 0u) << lines[i];
    }
    EXPECT_FALSE(e2e::HasLine(m_apps.LinesOf(0), "CLOSE"));
    EXPECT_FALSE(e2e::HasLine(m_apps.LinesOf(2), "CLOSE"));
}

TEST_F(FlipdeckPanel, CloseAllLeavesFlaggedTasksAndBringsTodayForward)
{
    ASSERT_TRUE(e2e::WriteExceptionList({{L"Hide Me", true, false, false},
                                    {L"Mini Me", false, true, false},
                                    {L"Keep Me", false, false, true}}));
    StartWindows({L"Keep Me", L"Plain One", L"Mini Me", L"Hide Me", L"Plain Two"});
    OpenPanel();
    e2e::Tap(ButtonCentre(PANEL_BUTTON_CLOSE_ALL));
    EXPECT_TRUE(e2e::WaitUntil([&] {
        return e2e::HasLine(m_apps.LinesOf(1), "CLOSE") && e2e::HasLine(m_apps.LinesOf(4), "CLOSE");
    }));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_shell.Today(); }));
    EXPECT_TRUE(PanelClosed());
    for (int flagged : {0, 2, 3})
        EXPECT_FALSE(e2e::HasLine(m_apps.LinesOf(flagged), "CLOSE")) << flagged;
}

TEST_F(FlipdeckPanel, HoldOnRowOffersAddToException)
{
    StartWindows({L"Alpha", L"Bravo", L"Charlie"});
    OpenPanel();
    const POINT row = RowCentre(3);  // Alpha
    e2e::MoveTo(row);
    e2e::Press(row);
    HWND menu = nullptr;
    const DWORD pressed = ::GetTickCount();
    ASSERT_TRUE(e2e::WaitUntil([&] {
        menu = ::FindWindowW(L"#32768", nullptr);
        return menu && ::IsWindowVisible(menu);
    }, 3000)) << "no hold menu";
    EXPECT_GE(::GetTickCount() - pressed, 300u);
    e2e::Release(row);
    const RECT rc = e2e::WindowRect(menu);
    e2e::Tap(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});

    ExpectHandedToOptions(L"Alpha");
}

TEST_F(FlipdeckPanel, SoftResetAnsweredNoRestartsNothing)
{
    StartWindows({L"Alpha"});
    OpenPanel();
    m_shell.ClearLog();
    e2e::Tap(CommandIconCentre(PANEL_SOFT_RESET));
    HWND box = WaitForQuestion();
    ASSERT_NE(box, nullptr);
    e2e::Tap(AnswerButton(box, IDNO));
    EXPECT_TRUE(PanelClosed());
    EXPECT_FALSE(e2e::HasLine(m_shell.Lines(), "RESTART"));
}

TEST_F(FlipdeckPanel, SoftResetAnsweredYesRequestsARestart)
{
    StartWindows({L"Alpha"});
    OpenPanel();
    m_shell.ClearLog();
    e2e::Tap(CommandIconCentre(PANEL_SOFT_RESET));
    HWND box = WaitForQuestion();
    ASSERT_NE(box, nullptr);
    e2e::Tap(AnswerButton(box, IDYES));
    EXPECT_TRUE(e2e::WaitForLine(m_shell.LogPath(), "RESTART"));
    EXPECT_TRUE(PanelClosed());
}

TEST_F(FlipdeckPanel, DirectionPadMovesTheFocusAndReturnActs)
{
    StartWindows({L"Alpha", L"Bravo"});
    OpenPanel();
    // Down from no focus: the Close button, its grown rectangle filled.
    const RECT close = Button(PANEL_BUTTON_CLOSE);
    const POINT grown = At(close.left - m_s, (close.top + close.bottom) / 2);
    e2e::KeyPress(VK_DOWN);
    EXPECT_TRUE(e2e::WaitUntil([&] { return PixelIs(grown, HIGHLIGHT); }));
    e2e::KeyPress(VK_DOWN);  // the Today row
    EXPECT_TRUE(e2e::WaitUntil([&] { return PixelIs(RowFillPoint(0), HIGHLIGHT); }));
    EXPECT_FALSE(PixelIs(grown, HIGHLIGHT));
    e2e::KeyPress(VK_DOWN);  // Bravo
    e2e::KeyPress(VK_DOWN);  // Alpha
    EXPECT_TRUE(e2e::WaitUntil([&] { return PixelIs(RowFillPoint(2), HIGHLIGHT); }));
    e2e::KeyPress(VK_UP);
    EXPECT_TRUE(e2e::WaitUntil([&] { return PixelIs(RowFillPoint(1), HIGHLIGHT); }));
    EXPECT_FALSE(PixelIs(RowFillPoint(2), HIGHLIGHT));
    e2e::KeyPress(VK_DOWN);
    EXPECT_TRUE(e2e::WaitUntil([&] { return PixelIs(RowFillPoint(2), HIGHLIGHT); }));
    e2e::KeyPress(VK_RETURN);
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(0); }));
    EXPECT_TRUE(PanelClosed());
}

TEST_F(FlipdeckPanel, ClosesWhenAnotherWindowComesForward)
{
    StartWindows({L"Alpha", L"Bravo"});
    OpenPanel();
    const RECT other = e2e::WindowRect(m_apps.Window(1));
    ASSERT_LT(other.left + 10, m_rect.left);
    e2e::Tap(POINT{other.left + 10, other.top + 40 * m_s});
    EXPECT_TRUE(PanelClosed());
    EXPECT_EQ(::GetForegroundWindow(), m_apps.Window(1));
}

// Window properties are open to every program: one that sets any property on
// the panel, such as the name under which the window framework used to keep the
// object behind each window, does not steer the panel's messages.
TEST_F(FlipdeckPanel, PropertiesAnotherProgramSetsOnThePanelAreNeverTakenForItsObject)
{
    StartWindows({L"Alpha"});
    OpenPanel();
    ASSERT_TRUE(::SetPropW(m_panel, L"SuiteWindowObject", reinterpret_cast<HANDLE>(0x10)));
    DWORD_PTR result = 0;
    EXPECT_TRUE(::SendMessageTimeoutW(m_panel, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result));
    ::PostMessageW(m_panel, WM_CLOSE, 0, 0);
    DWORD code = 1;
    EXPECT_TRUE(m_panelProcess.WaitExit(5000, &code));
    EXPECT_EQ(code, 0u);
}

TEST_F(FlipdeckPanel, PressedRowIsFilledWithTheHighlight)
{
    StartWindows({L"Alpha"});
    OpenPanel();
    EXPECT_FALSE(PixelIs(RowFillPoint(0), HIGHLIGHT));
    const POINT today = RowCentre(0);
    e2e::MoveTo(today);
    e2e::Press(today);
    EXPECT_TRUE(e2e::WaitUntil([&] { return PixelIs(RowFillPoint(0), HIGHLIGHT); }));
    e2e::Release(today);
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_shell.Today(); }));
    EXPECT_TRUE(PanelClosed());
}

}  // namespace

namespace {

TEST_F(FlipdeckPanel, TurningTheScreenReanchorsThePanelWithTheSameTasks)
{
    if (m_screen.cx != 240 || m_screen.cy != 320)
        GTEST_SKIP() << "turns a 240x320 screen";
    StartWindows({L"Alpha", L"Bravo"});
    OpenPanel();
    const int height = m_rect.bottom - m_rect.top;
    ASSERT_TRUE(e2e::SetScreenSize(320, 240));
    const bool moved = e2e::WaitUntil([&] {
        const RECT rc = e2e::WindowRect(m_panel);
        return rc.right == 320 && rc.right - rc.left == PANEL_WIDTH && rc.bottom - rc.top == height;
    });
    e2e::RestoreScreenSize();
    EXPECT_TRUE(moved);
}

}  // namespace

namespace {

TEST_F(FlipdeckPanel, CloseButtonClosesTheFrontTask)
{
    StartWindows({L"Alpha", L"Bravo"});
    OpenPanel();
    e2e::Tap(ButtonCentre(PANEL_BUTTON_CLOSE));
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::HasLine(m_apps.LinesOf(1), "CLOSE"); }));
    EXPECT_TRUE(PanelClosed());
    EXPECT_FALSE(e2e::HasLine(m_apps.LinesOf(0), "CLOSE"));
}

TEST_F(FlipdeckPanel, MinimizeWithOneTaskBringsTodayForward)
{
    StartWindows({L"Alpha"});
    OpenPanel();
    e2e::Tap(ButtonCentre(PANEL_BUTTON_MINIMIZE));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_shell.Today(); }));
    EXPECT_TRUE(PanelClosed());
    EXPECT_TRUE(e2e::HasLine(m_apps.LinesOf(0), "ACTIVATE 0 self"));
    EXPECT_FALSE(e2e::HasLine(m_apps.LinesOf(0), "CLOSE"));
}

TEST_F(FlipdeckPanel, PowerIconRequestsSuspendAndLeavesThePanelOpen)
{
    StartWindows({L"Alpha"});
    OpenPanel();
    m_shell.ClearLog();
    e2e::Tap(CommandIconCentre(PANEL_POWER));
    EXPECT_TRUE(e2e::WaitForLine(m_shell.LogPath(), "SUSPEND"));
    EXPECT_TRUE(e2e::HoldsFor([&] { return m_panelProcess.Running(); }, 500)) << "the panel closed";
}

}  // namespace

namespace {

TEST_F(FlipdeckPanel, HiddenButtonsAndTodayLeaveOnlyTheTaskRows)
{
    for (const wchar_t* name : {L"Close Btn", L"Minimize Btn", L"Close All But Active Btn", L"Close All Btn", L"Today"})
        ASSERT_TRUE(e2e::WriteRegistryDword(e2e::FLIPDECK_KEY, name, 0));
    StartWindows({L"Alpha", L"Bravo"});
    for (bool& shown : m_settings.showButton)
        shown = false;
    m_settings.showToday = false;
    OpenPanel();
    // No button bar and no Today row: the rows start at y = S, the second is Alpha.
    EXPECT_EQ(m_rect.bottom - m_rect.top, m_layout.window.Height());
    EXPECT_EQ(Row(0).top, m_s);
    e2e::Tap(RowCentre(1));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(0); }));
    EXPECT_TRUE(PanelClosed());
}

TEST_F(FlipdeckPanel, AReadOnlyKeyKeepsItsSettingsAndTheMissingOnesShow)
{
    ASSERT_TRUE(e2e::WriteRegistryDword(e2e::FLIPDECK_KEY, L"Today", 0));
    e2e::ReadOnlyRegistryKey readOnly(e2e::FLIPDECK_KEY);
    ASSERT_TRUE(readOnly.Applied());
    StartWindows({L"Alpha", L"Bravo"});
    m_settings.showToday = false;
    OpenPanel();
    // The button bar (its values could not be created) over two task rows, no Today row.
    EXPECT_EQ(m_rect.bottom - m_rect.top, m_layout.window.Height());
    DWORD value = 0;
    EXPECT_FALSE(e2e::ReadRegistryDword(e2e::FLIPDECK_KEY, L"Close Btn", &value));
    // The first row is now the front task, Bravo; the second is Alpha.
    e2e::Tap(RowCentre(1));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(0); }));
    EXPECT_TRUE(PanelClosed());
}

}  // namespace
