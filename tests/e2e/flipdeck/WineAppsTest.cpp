// Wine's own programs as the tasks a person switches between: notepad holding
// typed, unsaved text, regedit and winemine. The panel lists them and brings
// each forward, and closing notepad asks to save and loses nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PanelRun.h"
#include "WineApps.h"

namespace {

const char TYPED[] = "Shopping list: eggs, flour";

class FlipdeckWineApps : public PanelRun {
protected:
    void TearDown() override
    {
        if (HasFailure())
            e2e::SaveScreenBmp(e2e::ScratchPath(L"wineapps.bmp"));
        for (e2e::WineApp& app : m_programs)
            app.process.Kill();
        PanelRun::TearDown();
    }

    void StartPrograms(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(m_programs[i].Start(e2e::WINE_PROGRAMS[i])) << e2e::Narrow(e2e::WINE_PROGRAMS[i]);
        m_tasks = count;
        // A new program's window comes to the front; the last one holds the foreground.
        HWND front = m_programs[count - 1].window;
        if (!e2e::WaitUntil([&] { return ::GetForegroundWindow() == front; }, 3000))
            ::SetForegroundWindow(front);
        ASSERT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == front; }));
    }

    // Taps Cancel in notepad's question and checks the text is kept.
    void CancelTheQuestionAndKeepTheText(e2e::WineApp& notepad)
    {
        HWND question = nullptr;
        ASSERT_TRUE(e2e::WaitUntil([&] { return (question = notepad.Question()) != nullptr; }))
            << "notepad closed without asking";
        HWND cancel = ::GetDlgItem(question, IDCANCEL);
        ASSERT_NE(cancel, nullptr) << "no Cancel in the question";
        const POINT centre = e2e::CentreOf(e2e::WindowRect(cancel));
        // In sight, where a tap reaches it.
        ASSERT_TRUE(e2e::WaitUntil([&] { return ::WindowFromPoint(centre) == cancel; }))
            << e2e::Narrow(e2e::WindowTitle(::GetAncestor(::WindowFromPoint(centre), GA_ROOT))) << " over the question";
        ASSERT_TRUE(e2e::RealTap(centre));
        EXPECT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(question); }));
        EXPECT_TRUE(notepad.process.Running());
        EXPECT_TRUE(::IsWindow(notepad.window));
        EXPECT_EQ(notepad.EditText(), m_typed);
    }

    // The programs' main windows, front to back.
    std::vector<HWND> ZOrderOfThem() const
    {
        struct Search {
            const FlipdeckWineApps* self;
            std::vector<HWND> found;
        } search{this, {}};
        ::EnumWindows([](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            for (const e2e::WineApp& app : s->self->m_programs)
                if (app.window == hwnd)
                    s->found.push_back(hwnd);
            return TRUE;
        }, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // Opens the panel, saying what stood in front when it did not come.
    void OpenPanelOverThem()
    {
        OpenPanel();
        if (HasFatalFailure()) {
            const POINT top{m_screen.cx - PANEL_WIDTH * m_s / 2, 40 * m_s};
            ADD_FAILURE() << e2e::Narrow(e2e::WindowTitle(::GetForegroundWindow())) << " in front, "
                          << e2e::Narrow(e2e::WindowTitle(::GetAncestor(::WindowFromPoint(top), GA_ROOT)))
                          << " on top" << (m_panelProcess.Running() ? "" : ", the task switcher ended");
        }
    }

    e2e::WineApp m_programs[e2e::WINE_PROGRAM_COUNT];
    std::string m_typed;
};

TEST_F(FlipdeckWineApps, ListsThemFrontToBackAndBringsEachForward)
{
    StartPrograms(e2e::WINE_PROGRAM_COUNT);
    // Each is switched to from behind the one in front. Regedit comes last:
    // under Wine, a panel opened over regedit is now and then drawn under it.
    for (int index : {0, 2, 1}) {
        SCOPED_TRACE(e2e::Narrow(e2e::WINE_PROGRAMS[index]));
        const std::vector<HWND> order = ZOrderOfThem();
        const int task = static_cast<int>(std::find(order.begin(), order.end(), m_programs[index].window) - order.begin());
        ASSERT_LT(task, e2e::WINE_PROGRAM_COUNT);
        OpenPanelOverThem();
        ASSERT_FALSE(HasFailure());
        // The three programs and nothing else: button bar, Today and three rows.
        EXPECT_EQ(m_rect.bottom - m_rect.top, m_layout.window.Height());
        ASSERT_TRUE(e2e::RealTap(RowCentre(1 + task)));
        // In front and on top, and still so a moment later, as a person sees it.
        e2e::WineApp& app = m_programs[index];
        EXPECT_TRUE(e2e::WaitUntilSteady([&] {
            return ::GetForegroundWindow() == app.window && ZOrderOfThem().front() == app.window &&
                   ::WaitForInputIdle(app.process.Handle(), 0) == 0;
        })) << e2e::Narrow(e2e::WindowTitle(::GetForegroundWindow())) << " in front, "
            << e2e::Narrow(e2e::WindowTitle(ZOrderOfThem().front())) << " on top";
        EXPECT_TRUE(PanelClosed());
    }
}

TEST_F(FlipdeckWineApps, ClosingNotepadAsksToSaveAndLosesNothing)
{
    StartPrograms(1);
    e2e::WineApp& notepad = m_programs[0];
    // Tapped into its page, as a person would before typing.
    const RECT page = e2e::WindowRect(::FindWindowExW(notepad.window, nullptr, L"Edit", nullptr));
    ASSERT_TRUE(e2e::RealTap(e2e::CentreOf(page)));
    ASSERT_TRUE(e2e::RealType(TYPED));
    // Wine now and then drops the first key after a change of focus; what counts
    // is that the page keeps whatever it holds.
    const std::string ending = std::string(TYPED).substr(sizeof(TYPED) / 2);
    ASSERT_TRUE(e2e::WaitUntil([&] {
        m_typed = notepad.EditText();
        return m_typed.size() >= ending.size() && m_typed.compare(m_typed.size() - ending.size(), ending.size(), ending) == 0;
    })) << m_typed;

    // From the command line: the program in front is asked to close.
    e2e::Process closer;
    ASSERT_TRUE(closer.Start(e2e::ProgramPath(L"Flipdeck.exe"), L"-c"));
    EXPECT_TRUE(closer.WaitExit(5000));
    CancelTheQuestionAndKeepTheText(notepad);
    ASSERT_FALSE(HasFailure());

    // From the panel's close icon, tapped.
    ASSERT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == notepad.window; }));
    OpenPanelOverThem();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(e2e::RealTap(CloseIconCentre(0)));
    CancelTheQuestionAndKeepTheText(notepad);
    EXPECT_TRUE(PanelClosed());
}

}  // namespace
