// The task switcher copied into a folder of its own, with the skin and sound
// folders missing or cut short: it still lists and switches, without pictures,
// and asks its question through the system's message box.
#include <gtest/gtest.h>

#include "PanelRun.h"

namespace {

class FlipdeckSkinless : public PanelRun, public testing::WithParamInterface<e2e::SkinCopy> {};

TEST_P(FlipdeckSkinless, ListsSwitchesAndAsksThroughTheSystemBox)
{
    const std::wstring exe = e2e::CopyProgramAlone(L"Flipdeck.exe", GetParam());
    ASSERT_FALSE(exe.empty());
    StartWindows({L"Alpha", L"Bravo"});

    OpenPanel(exe, false);
    EXPECT_EQ(m_rect.bottom - m_rect.top, m_layout.window.Height());
    // Rows under the button bar: Today, Bravo, Alpha.
    e2e::Tap(RowCentre(2));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(0); }));
    EXPECT_TRUE(PanelClosed());

    ASSERT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(0); }));
    OpenPanel(exe, false);
    m_shell.ClearLog();
    e2e::Tap(CommandIconCentre(PANEL_SOFT_RESET));
    HWND box = e2e::WaitForSystemBox(m_panelProcess.Id(), IDNO);
    ASSERT_NE(nullptr, box) << "no system message box";
    ::PostMessageW(box, WM_COMMAND, IDNO, 0);
    EXPECT_TRUE(PanelClosed());
    EXPECT_FALSE(e2e::HasLine(m_shell.Lines(), "RESTART"));
}

INSTANTIATE_TEST_SUITE_P(SkinFolder, FlipdeckSkinless, testing::Values(e2e::SkinCopy::Missing, e2e::SkinCopy::Damaged),
                         [](const testing::TestParamInfo<e2e::SkinCopy>& info) { return e2e::SkinCopyName(info.param); });

}  // namespace
