// The whole way of an exception: hold a task row in the panel, "Add to
// Exception", tick "Hide" in FD Option and save; the next panel leaves the task out.
#include <gtest/gtest.h>

#include <vector>

#include "PanelRun.h"
#include "fdoption/core/ExceptFile.h"
#include "fdoption/win32/OptionsIds.h"

namespace {

constexpr DWORD WAIT_MS = 10000;

std::vector<ExceptionEntry> ReadExceptFile()
{
    return DecodeExceptFile(e2e::ReadBytes(e2e::ProgramPath(L"Except.data"))).entries;
}

class FullChain : public PanelRun {
protected:
    void TearDown() override
    {
        e2e::KillProcessesNamed(L"FD Option.exe");
        PanelRun::TearDown();
    }
};

TEST_F(FullChain, HiddenByFdOptionTheTaskIsNoLongerListed)
{
    StartWindows({L"Alpha", L"Bravo", L"Charlie"});
    OpenPanel();
    const LONG before = m_rect.bottom - m_rect.top;
    // Rows: Today, then Charlie, Bravo, Alpha.
    const POINT alpha = RowCentre(3);
    e2e::MoveTo(alpha);
    e2e::Press(alpha);
    HWND menu = nullptr;
    ASSERT_TRUE(e2e::WaitUntil([&] {
        menu = FindWindowW(L"#32768", nullptr);
        return menu && IsWindowVisible(menu);
    }, 3000)) << "no hold menu";
    e2e::Release(alpha);
    const RECT item = e2e::WindowRect(menu);
    e2e::Tap(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});

    HWND options = e2e::WaitForWindow(OPTIONS_WINDOW_CLASS, L"FD Option", WAIT_MS);
    ASSERT_NE(nullptr, options) << "FD Option did not open";
    // The window exists before its controls do; it is ready once it shows.
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(options) != FALSE; }, WAIT_MS));
    HWND title = GetDlgItem(options, IDC_EXCEPT_TITLE);
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ControlText(title) == L"Alpha"; }, WAIT_MS)) << e2e::Narrow(e2e::ControlText(title));
    std::wstring ignored = L"?";
    EXPECT_TRUE(e2e::ReadRegistryString(e2e::FLIPDECK_KEY, L"Task Ignore", &ignored));
    EXPECT_EQ(L"", ignored) << "FD Option takes the title over once";
    EXPECT_TRUE(PanelClosed(WAIT_MS)) << "the panel closes";

    PostMessageW(GetDlgItem(options, IDC_EXCEPT_HIDE), BM_CLICK, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsDlgButtonChecked(options, IDC_EXCEPT_HIDE) == BST_CHECKED; }));
    PostMessageW(GetDlgItem(options, IDC_OPTIONS_SAVE), BM_CLICK, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] {
        return ReadExceptFile() == std::vector<ExceptionEntry>{{L"Alpha", true, false, false}};
    }, WAIT_MS));
    PostMessageW(options, WM_CLOSE, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(options); }, WAIT_MS));
    ASSERT_TRUE(e2e::WaitUntil([&] { return GetForegroundWindow() == m_apps.Window(2) || GetForegroundWindow() == m_apps.Window(1); }));

    // One row fewer: Alpha is hidden.
    m_tasks = 2;
    OpenPanel();
    EXPECT_EQ(m_rect.bottom - m_rect.top, m_layout.window.Height());
    EXPECT_EQ(m_rect.bottom - m_rect.top, before - m_layout.rowHeight);
}

}  // namespace
