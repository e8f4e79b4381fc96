// The task switcher on a desktop, driven with real X input: a minimised program
// comes back when its row is tapped, each row shows its program's own icon at
// the screen's scale from the panel's first frame on, and the panel stays put
// behind the loops it opens: its question and its hold menu.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "PanelRun.h"
#include "ScreenCapture.h"
#include "base/ShellContract.h"
#include "e2e.h"

namespace {

constexpr COLORREF BLACK = PANEL_BLACK;
constexpr COLORREF ROW_BACKGROUND = RGB(255, 255, 255);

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
        const std::wstring notepad = e2e::SystemProgram(L"notepad.exe");
        ASSERT_TRUE(m_notepad.Start(notepad)) << e2e::Narrow(notepad) << ": error " << ::GetLastError();
        ASSERT_TRUE(e2e::WaitUntil([&] {
            m_notepadWindow = e2e::WaitForWindow(L"Notepad", nullptr, 0);
            return m_notepadWindow && ::GetForegroundWindow() == m_notepadWindow;
        }, 10000)) << "no notepad in front";
    }

    // Top-left corner of row j's icon.
    POINT IconCorner(int row) const { return At(Row(row).left + 2 * m_s, Row(row).top + 2 * m_s); }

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

    m_tasks = 1;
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

// A program minimised with its question still up: tapping the question's row
// brings the question forward over its owner, restored, not over nothing.
TEST_F(FlipdeckDesktop, TappingAWindowWhoseOwnerIsMinimisedRestoresTheOwner)
{
    StartAppWindows({{L"Alpha"}, {L"Alpha Question", L"TestAppWindow", 0, 0}});
    HWND owner = m_apps.Window(0), question = m_apps.Window(1);
    ASSERT_EQ(::GetWindow(question, GW_OWNER), owner);
    ::ShowWindow(owner, SW_MINIMIZE);
    ASSERT_TRUE(e2e::WaitUntil([&] { return ::IsIconic(owner) != FALSE; }));
    // Minimising hides what the window owns; the program shows its question again.
    ::ShowWindow(question, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(e2e::WaitUntil([&] { return ::IsWindowVisible(question) != FALSE; }));

    OpenPanel();
    // Rows: Today, the question (an owned window lies above its owner), Alpha.
    ASSERT_TRUE(e2e::RealTap(RowCentre(1)));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == question && !::IsIconic(owner); }))
        << "foreground " << e2e::Narrow(e2e::WindowTitle(::GetForegroundWindow())) << ", owner iconic "
        << ::IsIconic(owner);
    EXPECT_TRUE(m_panelProcess.WaitExit(5000));
}

TEST_F(FlipdeckDesktop, EachRowShowsItsProgramsOwnIconAtTheScreensScale)
{
    ASSERT_TRUE(m_apps.Start({{L"Alpha"}}));
    StartNotepad();
    m_tasks = 2;
    OpenPanel();
    // Rows: Today, notepad (in front), the test application.
    ASSERT_TRUE(e2e::WaitUntil([&] {
        const POINT probe = At(m_s / 2, Top() + m_s / 2);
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

// What the panel shows is complete when it first reaches the screen: no later
// paint fills in icons, titles or pictures.
TEST_F(FlipdeckDesktop, FirstFrameOnTheScreenIsTheWholePanel)
{
    ASSERT_TRUE(m_apps.Start({{L"Alpha"}}));
    StartNotepad();
    const PanelLayout layout = ExpectedPanelLayout(2);
    const SIZE screen = e2e::ScreenSize();
    // The panel below the taskbar, which it asks the shell to hide.
    const int bar = TASKBAR_BASE_HEIGHT * m_s;
    const RECT panel{screen.cx - layout.window.Width(), bar, screen.cx, layout.window.Height()};
    ASSERT_NE(e2e::ScreenPixel(panel.left, 30 * m_s), BLACK) << "the frame line's place is black before the panel";
    ASSERT_TRUE(m_panelProcess.Start(e2e::ProgramPath(L"Flipdeck.exe")));
    // As fast as the screen can be read: the frame line turns black with the first frame.
    bool shown = false;
    for (const DWORD start = ::GetTickCount(); !shown && ::GetTickCount() - start < 10000;)
        shown = e2e::ScreenPixel(panel.left, 30 * m_s) == BLACK;
    ASSERT_TRUE(shown) << "no panel";
    const ScreenCapture first(panel);
    ASSERT_TRUE(m_panelProcess.WaitIdle());
    ASSERT_TRUE(e2e::WaitUntilSteady([&] { return e2e::ScreenPixel(panel.left, 30 * m_s) == BLACK; }, 300));
    const ScreenCapture settled(panel);
    const RECT changed = first.DiffBox(settled);
    EXPECT_TRUE(::IsRectEmpty(&changed)) << "filled in after the first frame: " << changed.left << "," << changed.top
                                         << " - " << changed.right << "," << changed.bottom;
    // And the first frame had the icons: notepad's row (row 1) is not bare background.
    const Rect icon = layout.rows[1];
    EXPECT_GT(first.Count(RECT{icon.left + 2 * m_s, icon.top - bar + 2 * m_s, icon.left + 18 * m_s,
                               icon.top - bar + 18 * m_s},
                          [](COLORREF c) { return c != ROW_BACKGROUND; }),
              0)
        << "no icon in the first frame";
}

enum class Skin { Present, Missing };

// The panel over two test windows (Bravo in front), with its skin or without, and
// the message loops it opens inside its own handlers: the question behind the
// soft reset icon and the hold menu of a task row.
class FlipdeckLoops : public FlipdeckDesktop {
protected:
    void OpenOverTwoWindows(Skin skin)
    {
        std::wstring exe = e2e::ProgramPath(L"Flipdeck.exe");
        if (skin == Skin::Missing) {
            exe = e2e::CopyProgramAlone(L"Flipdeck.exe", e2e::SkinCopy::Missing);
            ASSERT_FALSE(exe.empty());
        }
        StartWindows({L"Alpha", L"Bravo"});
        OpenPanel(exe, skin == Skin::Present);
        m_shell.ClearLog();
        m_alphaLines = m_apps.LinesOf(0).size();
    }
    HWND AskQuestion()
    {
        return e2e::RealTap(CommandIconCentre(PANEL_SOFT_RESET)) ? WaitForQuestion() : nullptr;
    }
    // A hold on Alpha's row; the release belongs to the menu, which stays open.
    HWND OpenHoldMenu()
    {
        const POINT alpha = RowCentre(2);
        HWND menu = nullptr;
        if (!e2e::RealPress(alpha) || !e2e::WaitUntil([&] { return (menu = e2e::VisibleMenu()) != nullptr; }, 3000))
            return nullptr;
        return e2e::RealRelease(alpha) ? menu : nullptr;
    }
    // Alpha, whose row the hold presses, was brought forward since the panel opened.
    bool AlphaActivated() const
    {
        const std::vector<std::string> lines = m_apps.LinesOf(0);
        for (size_t i = m_alphaLines; i < lines.size(); ++i)
            if (lines[i].rfind("ACTIVATE 1", 0) == 0 || lines[i].rfind("ACTIVATE 2", 0) == 0)
                return true;
        return false;
    }
    // The switcher ended by itself with exit code 0, and no copy of it is left.
    void ExpectEndedCleanly()
    {
        DWORD code = 1;
        EXPECT_TRUE(m_panelProcess.WaitExit(5000, &code)) << "the switcher is still running";
        EXPECT_EQ(code, 0u);
        EXPECT_TRUE(e2e::WaitUntil([] { return e2e::CountProcessesNamed(L"Flipdeck.exe") == 0; }));
    }

    size_t m_alphaLines = 0;
};

class FlipdeckQuestion : public FlipdeckLoops, public testing::WithParamInterface<Skin> {};

TEST_P(FlipdeckQuestion, TapsOnThePanelWaitUntilTheQuestionIsAnswered)
{
    OpenOverTwoWindows(GetParam());
    HWND box = AskQuestion();
    ASSERT_NE(box, nullptr) << "no question";
    const RECT boxRect = e2e::WaitUntilSettled(box);

    // A row that the box does not cover: tapped, it would switch to Alpha.
    POINT row{};
    for (int j = 2; j >= 0 && !row.x; --j) {
        const POINT pt = RowCentre(j);
        if (!::PtInRect(&boxRect, pt))
            row = pt;
    }
    ASSERT_NE(row.x, 0) << "the question covers every row";
    ASSERT_TRUE(e2e::RealTap(row)) << e2e::RealInputLog();
    ASSERT_TRUE(e2e::RealKey("Down")) << e2e::RealInputLog();
    EXPECT_TRUE(e2e::HoldsFor([&] {
        return ::IsWindow(box) && ::IsWindowVisible(box) && ::IsWindow(m_panel) && m_panelProcess.Running() &&
               ::GetForegroundWindow() != m_apps.Window(0);
    }, 500)) << "the question went unanswered, or the panel closed or switched behind it";
    // The panel owns its question: it takes no input meanwhile, and a tap on it
    // leaves the question in front.
    EXPECT_EQ(::GetWindow(box, GW_OWNER), m_panel);
    EXPECT_FALSE(::IsWindowEnabled(m_panel));
    EXPECT_EQ(::GetForegroundWindow(), box);

    ASSERT_TRUE(e2e::RealTap(AnswerButton(box, IDNO)));
    EXPECT_TRUE(m_panelProcess.WaitExit(5000));
    EXPECT_FALSE(e2e::HasLine(m_shell.Lines(), "RESTART"));
}

INSTANTIATE_TEST_SUITE_P(Skin, FlipdeckQuestion, testing::Values(Skin::Present, Skin::Missing),
                         [](const testing::TestParamInfo<Skin>& info) {
                             return info.param == Skin::Present ? "Present" : "Missing";
                         });

enum class Loop { Question, HoldMenu };
enum class Request { Close, Deactivation };
using LoopCase = std::tuple<Skin, Loop, Request>;

class FlipdeckNestedLoop : public FlipdeckLoops, public testing::WithParamInterface<LoopCase> {};

// A close or a deactivation posted to the panel while a loop of its own runs:
// the panel stays with its loop, and ends by itself once the loop is over.
TEST_P(FlipdeckNestedLoop, RequestsToCloseThePanelWaitUntilItsLoopHasReturned)
{
    const auto [skin, loop, request] = GetParam();
    OpenOverTwoWindows(skin);
    HWND loopWindow = loop == Loop::Question ? AskQuestion() : OpenHoldMenu();
    ASSERT_NE(loopWindow, nullptr) << (loop == Loop::Question ? "no question" : "no hold menu");
    if (request == Request::Close)
        ::PostMessageW(m_panel, WM_CLOSE, 0, 0);
    else
        ::PostMessageW(m_panel, WM_ACTIVATE, WA_INACTIVE, 0);

    EXPECT_TRUE(e2e::HoldsFor([&] {
        return m_panelProcess.Running() && ::IsWindow(m_panel) && ::IsWindowVisible(loopWindow);
    }, 500)) << "the panel closed under its loop, or the loop ended unanswered";
    if (loop == Loop::Question)
        ASSERT_TRUE(e2e::RealTap(AnswerButton(loopWindow, IDNO)));
    else
        ASSERT_TRUE(e2e::RealKey("Escape"));
    ExpectEndedCleanly();
    EXPECT_FALSE(e2e::HasLine(m_shell.Lines(), "RESTART"));
    EXPECT_FALSE(AlphaActivated()) << "the held row was acted on";
}

INSTANTIATE_TEST_SUITE_P(Cases, FlipdeckNestedLoop,
                         testing::Combine(testing::Values(Skin::Present, Skin::Missing),
                                          testing::Values(Loop::Question, Loop::HoldMenu),
                                          testing::Values(Request::Close, Request::Deactivation)),
                         [](const testing::TestParamInfo<LoopCase>& info) {
                             return std::string(std::get<0>(info.param) == Skin::Present ? "Skinned" : "Skinless") +
                                    (std::get<1>(info.param) == Loop::Question ? "Question" : "HoldMenu") +
                                    (std::get<2>(info.param) == Request::Close ? "Close" : "Deactivation");
                         });

// "Flipdeck.exe -c" closes the window in front: with the hold menu open, that is
// the panel. The menu stays until it is dismissed, then the switcher ends.
TEST_F(FlipdeckLoops, CloseSwitchDuringTheHoldMenuEndsTheSwitcherOnceTheMenuIsDismissed)
{
    OpenOverTwoWindows(Skin::Present);
    HWND menu = OpenHoldMenu();
    ASSERT_NE(menu, nullptr) << "no hold menu";
    ASSERT_EQ(::GetForegroundWindow(), m_panel);
    e2e::Process closeSwitch;
    ASSERT_TRUE(closeSwitch.Start(e2e::ProgramPath(L"Flipdeck.exe"), L"-c"));
    ASSERT_TRUE(closeSwitch.WaitExit(10000));
    EXPECT_TRUE(e2e::HoldsFor([&] { return ::IsWindow(m_panel) && ::IsWindowVisible(menu); }, 300))
        << "the panel closed under its menu";

    ASSERT_TRUE(e2e::RealKey("Escape"));
    ExpectEndedCleanly();
    EXPECT_FALSE(e2e::HasLine(m_apps.LinesOf(0), "CLOSE"));
    EXPECT_FALSE(e2e::HasLine(m_apps.LinesOf(1), "CLOSE"));
    EXPECT_FALSE(AlphaActivated()) << "the held row was acted on";
}

}  // namespace
