// The whole way of an exception: hold a task row in the panel, "Add to
// Exception", tick "Hide" in FD Option and save; the next panel leaves the task out.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "e2e.h"
#include "fdoption/core/ExceptFile.h"
#include "fdoption/win32/OptionsIds.h"

namespace {

constexpr DWORD WAIT_MS = 10000;

bool ReadExceptFile(std::vector<ExceptionEntry>& entries)
{
    FILE* f = _wfopen(e2e::ProgramPath(L"Except.data").c_str(), L"rb");
    if (!f)
        return false;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(f);
    entries = DecodeExceptFile(bytes).entries;
    return true;
}

std::wstring ControlText(HWND control)
{
    wchar_t text[300] = {};
    SendMessageW(control, WM_GETTEXT, 300, reinterpret_cast<LPARAM>(text));
    return text;
}

class FullChain : public testing::Test {
protected:
    void SetUp() override
    {
        m_s = e2e::ScreenScale();
        m_screen = e2e::ScreenSize();
        Cleanup();
        ASSERT_TRUE(m_shell.Start());
    }
    void TearDown() override
    {
        Cleanup();
        m_apps.Stop();
        m_shell.Stop();
    }
    static void Cleanup()
    {
        e2e::KillProcessesNamed(L"Flipdeck.exe");
        e2e::KillProcessesNamed(L"FD Option.exe");
        DeleteFileW(e2e::ProgramPath(L"Except.data").c_str());
        e2e::ResetSuiteRegistry();
    }

    // Opens the panel and returns its window rectangle once it is painted in front.
    RECT OpenPanel(e2e::Process& process)
    {
        HWND panel = nullptr;
        EXPECT_TRUE(process.Start(e2e::ProgramPath(L"Flipdeck.exe")));
        EXPECT_TRUE(e2e::WaitUntil([&] {
            for (HWND hwnd : e2e::WindowsOfProcess(process.Id())) {
                const RECT rc = e2e::WindowRect(hwnd);
                if (rc.right == m_screen.cx && rc.right - rc.left == 162 * m_s) {
                    panel = hwnd;
                    return true;
                }
            }
            return false;
        }, WAIT_MS));
        EXPECT_TRUE(e2e::WaitUntil([&] { return panel && GetForegroundWindow() == panel; }, WAIT_MS));
        return panel ? e2e::WindowRect(panel) : RECT{};
    }

    int m_s = 1;
    SIZE m_screen{};
    e2e::Shell m_shell;
    e2e::TestApp m_apps;
};

TEST_F(FullChain, HiddenByFdOptionTheTaskIsNoLongerListed)
{
    ASSERT_TRUE(m_apps.Start({{L"Alpha"}, {L"Bravo"}, {L"Charlie"}}));
    ASSERT_TRUE(e2e::WaitUntil([&] { return GetForegroundWindow() == m_apps.Window(2); }));

    e2e::Process first;
    const RECT before = OpenPanel(first);
    ASSERT_GT(before.bottom, before.top);
    // Rows under the 23-pixel button bar: Today, then Charlie, Bravo, Alpha.
    const POINT alpha{before.left + 81 * m_s, before.top + 23 * m_s + m_s + 20 * m_s * 3 + 10 * m_s};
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
    EXPECT_TRUE(e2e::WaitUntil([&] { return ControlText(title) == L"Alpha"; }, WAIT_MS)) << e2e::Narrow(ControlText(title));
    std::wstring ignored = L"?";
    EXPECT_TRUE(e2e::ReadRegistryString(L"Software\\ZANDREL\\Velmora\\Flipdeck", L"Task Ignore", &ignored));
    EXPECT_EQ(L"", ignored) << "FD Option takes the title over once";
    EXPECT_TRUE(first.WaitExit(WAIT_MS)) << "the panel closes";

    PostMessageW(GetDlgItem(options, IDC_EXCEPT_HIDE), BM_CLICK, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsDlgButtonChecked(options, IDC_EXCEPT_HIDE) == BST_CHECKED; }));
    PostMessageW(GetDlgItem(options, IDC_OPTIONS_SAVE), BM_CLICK, 0, 0);
    std::vector<ExceptionEntry> entries;
    ASSERT_TRUE(e2e::WaitUntil([&] {
        return ReadExceptFile(entries) && entries == std::vector<ExceptionEntry>{{L"Alpha", true, false, false}};
    }, WAIT_MS));
    PostMessageW(options, WM_CLOSE, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(options); }, WAIT_MS));
    ASSERT_TRUE(e2e::WaitUntil([&] { return GetForegroundWindow() == m_apps.Window(2) || GetForegroundWindow() == m_apps.Window(1); }));

    // One row fewer: Alpha is hidden.
    e2e::Process second;
    const RECT after = OpenPanel(second);
    EXPECT_EQ((before.bottom - before.top) - 20 * m_s, after.bottom - after.top);
    second.Kill();
}

}  // namespace
