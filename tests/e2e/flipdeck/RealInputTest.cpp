// The panel's gestures made with real X input, so the stylus is held by the
// window that got the press, double taps arrive as the system makes them and
// the window manager activates what is tapped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PanelRun.h"

namespace {

using PanelRealInput = PanelRun;

int CountLines(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

bool StartedSince(const std::vector<std::string>& lines, size_t from, const std::string& prefix)
{
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0)
            return true;
    return false;
}

TEST_F(PanelRealInput, ReleaseOverAnotherRowActivatesThePressedRow)
{
    // Rows front to back: Charlie, Bravo, Alpha.
    StartWindows({L"Alpha", L"Bravo", L"Charlie"});
    OpenPanel();
    ASSERT_TRUE(e2e::RealDrag(Centre(Row(3)), Centre(Row(2))));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(0); }))
        << e2e::Narrow(e2e::WindowTitle(::GetForegroundWindow()));
    EXPECT_TRUE(PanelClosed());
    EXPECT_FALSE(e2e::VisibleMenu()) << "a quick drag opened the hold menu";
}

TEST_F(PanelRealInput, CloseIconClosesItsTaskWithoutBringingItForward)
{
    StartWindows({L"Alpha", L"Bravo", L"Charlie"});
    OpenPanel();
    const size_t before = m_apps.LinesOf(1).size();
    ASSERT_TRUE(e2e::RealTap(Centre(CloseIcon(1))));
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::HasLine(m_apps.LinesOf(1), "CLOSE"); }));
    EXPECT_TRUE(PanelClosed());
    EXPECT_FALSE(StartedSince(m_apps.LinesOf(1), before, "ACTIVATE 1"));
    EXPECT_FALSE(StartedSince(m_apps.LinesOf(1), before, "ACTIVATE 2"));
    EXPECT_FALSE(e2e::HasLine(m_apps.LinesOf(0), "CLOSE"));
    EXPECT_FALSE(e2e::HasLine(m_apps.LinesOf(2), "CLOSE"));
}

TEST_F(PanelRealInput, DoubleTapOnThePowerIconAsksOnce)
{
    // The power icon leaves the panel open, so a second tap would act again.
    StartWindows({L"Alpha"});
    OpenPanel();
    m_shell.ClearLog();
    ASSERT_TRUE(e2e::RealDoubleTap(Centre(CommandIcon(PANEL_POWER))));
    EXPECT_TRUE(e2e::WaitForLine(m_shell.LogPath(), "SUSPEND"));
    EXPECT_TRUE(e2e::HoldsFor([&] { return m_panelProcess.Running(); }, 500)) << "the panel closed";
    EXPECT_EQ(CountLines(m_shell.Lines(), "SUSPEND"), 1);
}

TEST_F(PanelRealInput, HoldOnTodayOpensNoMenuAndActsOnRelease)
{
    StartWindows({L"Alpha"});
    OpenPanel();
    const POINT today = Centre(Row(0));
    ASSERT_TRUE(e2e::RealPress(today));
    EXPECT_FALSE(e2e::WaitUntil([] { return e2e::VisibleMenu() != nullptr; }, 700));
    ASSERT_TRUE(e2e::RealRelease(today));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_shell.Today(); }));
    EXPECT_TRUE(PanelClosed());
}

TEST_F(PanelRealInput, HoldOnTaskRowOffersAddToExceptionForItsTitle)
{
    StartWindows({L"Alpha", L"Bravo"});
    OpenPanel();
    const POINT alpha = Centre(Row(2));
    const DWORD pressed = ::GetTickCount();
    ASSERT_TRUE(e2e::RealPress(alpha));
    HWND menu = nullptr;
    ASSERT_TRUE(e2e::WaitUntil([&] { return (menu = e2e::VisibleMenu()) != nullptr; }, 3000)) << "no hold menu";
    EXPECT_GE(::GetTickCount() - pressed, 300u);
    ASSERT_TRUE(e2e::RealRelease(alpha));
    // The release belongs to the menu: nothing is activated and the menu stays.
    EXPECT_FALSE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(0); }, 300));
    ASSERT_TRUE(e2e::VisibleMenu());
    const RECT item = e2e::WindowRect(menu);
    ASSERT_TRUE(e2e::RealTap(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2}));
    ExpectHandedToOptions(L"Alpha");
}

TEST_F(PanelRealInput, KeysMoveTheFocusAndReturnActs)
{
    StartWindows({L"Alpha", L"Bravo"});
    OpenPanel();
    // Close button, Today, Bravo, Alpha, then back up to Bravo.
    for (const char* key : {"Down", "Down", "Down", "Down", "Up"})
        ASSERT_TRUE(e2e::RealKey(key));
    const RECT bravo = Row(1);
    const POINT fill = At(bravo.right - 22 * m_s, bravo.top + 4 * m_s);
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ScreenPixel(fill.x, fill.y) == PANEL_HIGHLIGHT; }))
        << "Bravo's row not focused";
    ASSERT_TRUE(e2e::RealKey("Return"));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(1); }));
    EXPECT_TRUE(PanelClosed());
}

TEST_F(PanelRealInput, TapOnAnotherWindowBringsItForwardAndClosesThePanel)
{
    StartWindows({L"Alpha", L"Bravo"});
    OpenPanel();
    // Alpha lies behind Bravo; a tap left of the panel lands on the front one.
    const RECT bravo = e2e::WindowRect(m_apps.Window(1));
    ASSERT_LT(bravo.left + 10, m_rect.left);
    ASSERT_TRUE(e2e::RealTap(POINT{bravo.left + 10, (bravo.top + bravo.bottom) / 2}));
    EXPECT_TRUE(PanelClosed());
    EXPECT_EQ(::GetForegroundWindow(), m_apps.Window(1));
}

}  // namespace
