// The task switcher on a desktop, driven with real X input: a minimised program
// comes back when its row is tapped, each row shows its program's own icon at
// the screen's scale, and the panel stays put behind an open question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelRun.h"
#include "e2e.h"

namespace {

constexpr COLORREF BLACK = PANEL_BLACK;
constexpr COLORREF ROW_BACKGROUND = RGB(255, 255, 255);

std::wstring SystemProgram(const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = L"";
    ::GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\" + name;
}

// The input agent's complaints, shown when a gesture could not be made.
std::string AgentLog()
{
    wchar_t spool[MAX_PATH] = L"";
    ::GetEnvironmentVariableW(L"SUITE_XINPUT", spool, MAX_PATH);
    std::string all;
    for (const std::string& line : e2e::ReadLines(std::wstring(spool) + L"\\agent.log"))
        all += line + "\n";
    return all;
}

// The panel's program alone in a folder of its own: no skin beside it.
std::wstring CopyWithoutSkin()
{
    const std::wstring folder = e2e::ScratchPath(L"desktop-skinless") + L"\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring copy = folder + L"Flipdeck.exe";
    return ::CopyFileW(e2e::ProgramPath(L"Flipdeck.exe").c_str(), copy.c_str(), FALSE) ? copy : L"";
}

class FlipdeckDesktop : public PanelRun {
protected:
    void TearDown() override
    {
        m_notepad.Kill();
        PanelRun::TearDown();
    }

    // Wine's notepad, in front.
    void StartNotepad()
    {
        ASSERT_TRUE(m_notepad.Start(SystemProgram(L"notepad.exe")));
        ASSERT_TRUE(e2e::WaitUntil([&] {
            m_notepadWindow = e2e::WaitForWindow(L"Notepad", nullptr, 0);
            return m_notepadWindow && ::GetForegroundWindow() == m_notepadWindow;
        }, 10000)) << "no notepad in front";
    }

    void OpenPanel(const std::wstring& exe = e2e::ProgramPath(L"Flipdeck.exe"))
    {
        ASSERT_TRUE(m_panelProcess.Start(exe));
        m_panel = e2e::WaitForPanelWindow(m_panelProcess.Id());
        ASSERT_TRUE(m_panel && e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_panel; }))
            << "no panel in front";
        m_rect = e2e::WindowRect(m_panel);
        ASSERT_TRUE(m_panelProcess.WaitIdle());
    }

    // Centre of row j under the button bar (row 0 is Today).
    POINT RowCentre(int row) const { return Centre(Row(row)); }
    // Top-left corner of task row j's icon.
    POINT IconCorner(int row) const { return At(6 * m_s, T() + 3 * m_s + 20 * m_s * row); }

    // The icon's pixels, row by row, read from the screen.
    std::vector<COLORREF> IconPixels(int row) const
    {
        const POINT corner = IconCorner(row);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 16 * m_s; ++y)
            for (int x = 0; x < 16 * m_s; ++x)
                pixels.push_back(e2e::ScreenPixel(corner.x + x, corner.y + y));
        return pixels;
    }

    e2e::Process m_notepad;
    HWND m_notepadWindow = nullptr;
};

TEST_F(FlipdeckDesktop, TappingAMinimisedProgramRestoresItInFront)
{
    StartNotepad();
    e2e::Process minimise;
    ASSERT_TRUE(minimise.Start(e2e::ProgramPath(L"Flipdeck.exe"), L"-m"));
    ASSERT_TRUE(minimise.WaitExit(10000));
    ASSERT_TRUE(e2e::WaitUntil([&] { return ::IsIconic(m_notepadWindow) != FALSE; }));

    OpenPanel();
    // Rows: Today, then notepad, the only task.
    ASSERT_TRUE(e2e::RealTap(RowCentre(1)));
    EXPECT_TRUE(e2e::WaitUntil([&] {
        return !::IsIconic(m_notepadWindow) && ::GetForegroundWindow() == m_notepadWindow;
    })) << "iconic " << ::IsIconic(m_notepadWindow);
    EXPECT_TRUE(m_panelProcess.WaitExit(5000));

    // What the user types now lands in the restored window.
    ASSERT_TRUE(e2e::RealType("hi"));
    HWND edit = ::FindWindowExW(m_notepadWindow, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(e2e::WaitUntil([&] {
        wchar_t text[16] = L"";
        ::SendMessageW(edit, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text));
        return std::wstring(text) == L"hi";
    }));
}

TEST_F(FlipdeckDesktop, EachRowShowsItsProgramsOwnIconAtTheScreensScale)
{
    ASSERT_TRUE(m_apps.Start({{L"Alpha"}}));
    StartNotepad();
    OpenPanel();
    // Rows: Today, notepad (in front), the test application.
    ASSERT_TRUE(e2e::WaitUntil([&] {
        const POINT probe = At(m_s / 2, 23 * m_s + m_s / 2);
        return e2e::ScreenPixel(probe.x, probe.y) == BLACK;
    }));
    const std::vector<COLORREF> notepad = IconPixels(1);
    const std::vector<COLORREF> other = IconPixels(2);
    EXPECT_TRUE(notepad != other) << "both rows show the same icon";

    // The icon fills its 16·S square: the last quarter, right and bottom, is not
    // just the row's white background.
    const int side = 16 * m_s;
    int drawn = 0;
    for (int y = side * 3 / 4; y < side; ++y)
        for (int x = side * 3 / 4; x < side; ++x)
            drawn += notepad[y * side + x] != ROW_BACKGROUND ? 1 : 0;
    EXPECT_GT(drawn, 0) << "icon drawn smaller than " << side << " pixels";
}

enum class Skin { Present, Missing };

class FlipdeckQuestion : public FlipdeckDesktop, public testing::WithParamInterface<Skin> {
protected:
    // The question's window: the panel process's other top-level window.
    HWND WaitForQuestion() { return e2e::WaitForOtherWindow(m_panelProcess.Id(), m_panel); }
    // Waits until the box stops growing into place, then gives its rectangle.
    RECT SettledRect(HWND box)
    {
        RECT last{}, now{};
        e2e::WaitUntil([&] {
            now = e2e::WindowRect(box);
            const bool still = ::EqualRect(&now, &last) != FALSE && now.right > now.left;
            last = now;
            return still;
        }, 5000);
        return now;
    }
    // The No button: the system box's own control, or the skinned box's right-hand
    // button on the row 16·S above its bottom edge.
    POINT NoButton(HWND box)
    {
        if (HWND no = ::GetDlgItem(box, IDNO)) {
            const RECT rc = e2e::WindowRect(no);
            return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        }
        RECT client{};
        ::GetClientRect(box, &client);
        POINT pt{160 * m_s, client.bottom - 16 * m_s};
        ::ClientToScreen(box, &pt);
        return pt;
    }
};

TEST_P(FlipdeckQuestion, TapsOnThePanelWaitUntilTheQuestionIsAnswered)
{
    std::wstring exe = e2e::ProgramPath(L"Flipdeck.exe");
    if (GetParam() == Skin::Missing) {
        exe = CopyWithoutSkin();
        ASSERT_FALSE(exe.empty());
    }
    ASSERT_TRUE(m_apps.Start({{L"Alpha"}, {L"Bravo"}}));
    ASSERT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(1); }));
    OpenPanel(exe);
    m_shell.ClearLog();
    // The soft reset icon, second from the right under two task rows.
    ASSERT_TRUE(e2e::RealTap(At(131 * m_s, 23 * m_s + 20 * m_s * 3 + 34 * m_s)));
    HWND box = WaitForQuestion();
    ASSERT_NE(box, nullptr) << "no question";
    const RECT boxRect = SettledRect(box);

    // A row that the box does not cover: tapped, it would switch to Alpha.
    POINT row{};
    for (int j = 2; j >= 0 && !row.x; --j) {
        const POINT pt = RowCentre(j);
        if (!::PtInRect(&boxRect, pt))
            row = pt;
    }
    ASSERT_NE(row.x, 0) << "the question covers every row";
    ASSERT_TRUE(e2e::RealTap(row)) << AgentLog();
    ASSERT_TRUE(e2e::RealKey("Down")) << AgentLog();
    ::Sleep(500);
    EXPECT_TRUE(::IsWindow(box) && ::IsWindowVisible(box)) << "the question went unanswered";
    EXPECT_TRUE(::IsWindow(m_panel)) << "the panel closed behind its question";
    EXPECT_TRUE(m_panelProcess.Running());
    EXPECT_NE(::GetForegroundWindow(), m_apps.Window(0));

    ASSERT_TRUE(e2e::RealTap(NoButton(box)));
    EXPECT_TRUE(m_panelProcess.WaitExit(5000));
    EXPECT_FALSE(e2e::HasLine(m_shell.Lines(), "RESTART"));
}

INSTANTIATE_TEST_SUITE_P(Skin, FlipdeckQuestion, testing::Values(Skin::Present, Skin::Missing),
                         [](const testing::TestParamInfo<Skin>& info) {
                             return info.param == Skin::Present ? "Present" : "Missing";
                         });

}  // namespace
