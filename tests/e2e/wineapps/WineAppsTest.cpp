// Wine's own programs as the tasks a person switches between: notepad holding
// typed, unsaved text, regedit and winemine. The panel lists them and brings
// each forward, closing notepad asks to save and loses nothing, and the process
// monitor lists their processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GaugewellRun.h"
#include "e2e.h"

namespace {

const wchar_t* const PROGRAMS[] = {L"notepad.exe", L"regedit.exe", L"winemine.exe"};
const char TYPED[] = "Shopping list: eggs, flour";

std::wstring SystemProgram(const wchar_t* name)
{
    wchar_t path[MAX_PATH] = L"";
    const DWORD n = ::SearchPathW(nullptr, name, nullptr, MAX_PATH, path, nullptr);
    return n > 0 && n < MAX_PATH ? std::wstring(path) : std::wstring();
}

// One of Wine's programs with its main window.
struct WineApp {
    e2e::Process process;
    HWND window = nullptr;

    bool Start(const wchar_t* name)
    {
        const std::wstring path = SystemProgram(name);
        if (path.empty() || !process.Start(path))
            return false;
        return e2e::WaitUntil([&] {
            for (HWND hwnd : e2e::WindowsOfProcess(process.Id())) {
                if (::GetWindow(hwnd, GW_OWNER) == nullptr && (::GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) {
                    window = hwnd;
                    return true;
                }
            }
            return false;
        }, 15000);
    }
    // A window of the program other than its main one: a question it asks.
    HWND Question() const
    {
        for (HWND hwnd : e2e::WindowsOfProcess(process.Id()))
            if (hwnd != window && e2e::WindowClass(hwnd) == L"#32770")
                return hwnd;
        return nullptr;
    }
};

// The condition holds, and keeps holding for half a second.
bool Steadily(const std::function<bool()>& condition)
{
    DWORD since = 0;
    return e2e::WaitUntil([&] {
        if (!condition())
            since = 0;
        else if (since == 0)
            since = ::GetTickCount();
        return since != 0 && ::GetTickCount() - since >= 500;
    });
}

std::string EditText(HWND notepad)
{
    HWND edit = ::FindWindowExW(notepad, nullptr, L"Edit", nullptr);
    if (!edit)
        return std::string();
    wchar_t text[256] = L"";
    ::SendMessageW(edit, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return e2e::Narrow(text);
}

class WineApps : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e2e::RealInputAvailable()) << "no real-input agent: run under tests/e2e/wine-run.sh";
        m_s = e2e::ScreenScale();
        e2e::KillProcessesNamed(L"Flipdeck.exe");
        e2e::ResetSuiteRegistry();
        ::DeleteFileW(e2e::ProgramPath(L"Except.data").c_str());
    }
    void TearDown() override
    {
        if (HasFailure())
            e2e::SaveScreenBmp(e2e::ScratchPath(L"wineapps.bmp"));
        e2e::KillProcessesNamed(L"Flipdeck.exe");
        for (WineApp& app : m_apps)
            app.process.Kill();
        m_shell.Stop();
        e2e::ResetSuiteRegistry();
    }

    void StartPrograms(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(m_apps[i].Start(PROGRAMS[i])) << e2e::Narrow(PROGRAMS[i]);
        // A new program's window comes to the front; the last one holds the foreground.
        HWND front = m_apps[count - 1].window;
        if (!e2e::WaitUntil([&] { return ::GetForegroundWindow() == front; }, 3000))
            ::SetForegroundWindow(front);
        ASSERT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == front; }));
    }

    // Opens the panel and returns its rectangle once it stands painted in front.
    RECT OpenPanel(e2e::Process& panel)
    {
        RECT rect{};
        const SIZE screen = e2e::ScreenSize();
        EXPECT_TRUE(panel.Start(e2e::ProgramPath(L"Flipdeck.exe")));
        EXPECT_TRUE(e2e::WaitUntil([&] {
            for (HWND hwnd : e2e::WindowsOfProcess(panel.Id())) {
                rect = e2e::WindowRect(hwnd);
                if (rect.right == screen.cx && rect.right - rect.left == 162 * m_s && ::GetForegroundWindow() == hwnd)
                    return e2e::ScreenPixel(rect.left, rect.top + 30 * m_s) == RGB(0, 0, 0);
            }
            return false;
        }, 10000)) << "no panel in sight: " << e2e::Narrow(e2e::WindowTitle(::GetForegroundWindow())) << " in front, "
                    << e2e::Narrow(e2e::WindowTitle(::GetAncestor(::WindowFromPoint(POINT{screen.cx - 81 * m_s, 40 * m_s}), GA_ROOT)))
                    << " on top" << (panel.Running() ? "" : ", the task switcher ended");
        return rect;
    }
    // Task rows follow the Today row under the 23·S button bar.
    POINT RowCentre(const RECT& panel, int task) const
    {
        return POINT{panel.left + 81 * m_s, panel.top + 23 * m_s + m_s + 20 * m_s * (1 + task) + 10 * m_s};
    }
    POINT CloseIconCentre(const RECT& panel, int task) const
    {
        return POINT{panel.left + 150 * m_s, panel.top + 23 * m_s + 11 * m_s + 20 * m_s * (1 + task)};
    }

    // Taps Cancel in notepad's question and checks the text is kept.
    void CancelTheQuestionAndKeepTheText(WineApp& notepad)
    {
        HWND question = nullptr;
        ASSERT_TRUE(e2e::WaitUntil([&] { return (question = notepad.Question()) != nullptr; }))
            << "notepad closed without asking";
        HWND cancel = ::GetDlgItem(question, IDCANCEL);
        ASSERT_NE(cancel, nullptr) << "no Cancel in the question";
        const RECT button = e2e::WindowRect(cancel);
        const POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
        // In sight, where a tap reaches it.
        ASSERT_TRUE(e2e::WaitUntil([&] { return ::WindowFromPoint(centre) == cancel; }))
            << e2e::Narrow(e2e::WindowTitle(::GetAncestor(::WindowFromPoint(centre), GA_ROOT))) << " over the question";
        ASSERT_TRUE(e2e::RealTap(centre));
        EXPECT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(question); }));
        EXPECT_TRUE(notepad.process.Running());
        EXPECT_TRUE(::IsWindow(notepad.window));
        EXPECT_EQ(EditText(notepad.window), m_typed);
    }

    // The programs' main windows, front to back.
    std::vector<HWND> ZOrderOfThem() const
    {
        struct Search {
            const WineApps* self;
            std::vector<HWND> found;
        } search{this, {}};
        ::EnumWindows([](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            for (const WineApp& app : s->self->m_apps)
                if (app.window == hwnd)
                    s->found.push_back(hwnd);
            return TRUE;
        }, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    int m_s = 1;
    e2e::Shell m_shell;
    WineApp m_apps[3];
    std::string m_typed;
};

TEST_F(WineApps, PanelListsThemFrontToBackAndBringsEachForward)
{
    ASSERT_TRUE(m_shell.Start());
    StartPrograms(3);
    // Each is switched to from behind the one in front. Regedit comes last:
    // under Wine, a panel opened over regedit is now and then drawn under it.
    for (int index : {0, 2, 1}) {
        SCOPED_TRACE(e2e::Narrow(PROGRAMS[index]));
        const std::vector<HWND> order = ZOrderOfThem();
        const int row = static_cast<int>(std::find(order.begin(), order.end(), m_apps[index].window) - order.begin());
        ASSERT_LT(row, 3);
        e2e::Process panel;
        const RECT rect = OpenPanel(panel);
        ASSERT_FALSE(HasFailure());
        // The three programs and nothing else: button bar, Today and three rows.
        EXPECT_EQ(rect.bottom - rect.top, 23 * m_s + 20 * m_s * 4 + 45 * m_s);
        ASSERT_TRUE(e2e::RealTap(RowCentre(rect, row)));
        // In front and on top, and still so a moment later, as a person sees it.
        EXPECT_TRUE(Steadily([&] {
            return ::GetForegroundWindow() == m_apps[index].window && ZOrderOfThem().front() == m_apps[index].window &&
                   ::WaitForInputIdle(m_apps[index].process.Handle(), 0) == 0;
        })) << e2e::Narrow(e2e::WindowTitle(::GetForegroundWindow())) << " in front, "
            << e2e::Narrow(e2e::WindowTitle(ZOrderOfThem().front())) << " on top";
        EXPECT_TRUE(panel.WaitExit(5000));
    }
}

TEST_F(WineApps, ClosingNotepadAsksToSaveAndLosesNothing)
{
    ASSERT_TRUE(m_shell.Start());
    StartPrograms(1);
    WineApp& notepad = m_apps[0];
    // Tapped into its page, as a person would before typing.
    const RECT page = e2e::WindowRect(::FindWindowExW(notepad.window, nullptr, L"Edit", nullptr));
    ASSERT_TRUE(e2e::RealTap(POINT{(page.left + page.right) / 2, (page.top + page.bottom) / 2}));
    ASSERT_TRUE(e2e::RealType(TYPED));
    // Wine now and then drops the first key after a change of focus; what counts
    // is that the page keeps whatever it holds.
    const std::string ending = std::string(TYPED).substr(sizeof(TYPED) / 2);
    ASSERT_TRUE(e2e::WaitUntil([&] {
        m_typed = EditText(notepad.window);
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
    e2e::Process panel;
    const RECT rect = OpenPanel(panel);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(e2e::RealTap(CloseIconCentre(rect, 0)));
    CancelTheQuestionAndKeepTheText(notepad);
    EXPECT_TRUE(panel.WaitExit(5000));
}

TEST_F(WineApps, ProcessMonitorListsTheirProcesses)
{
    StartPrograms(3);
    GaugewellRun monitor;
    ASSERT_TRUE(monitor.Start());
    GaugeRows rows;
    const bool listed = monitor.WaitRows([&](const GaugeRows& r) {
        for (int i = 0; i < 3; ++i) {
            const int at = r.IndexOf(m_apps[i].process.Id());
            if (at < 0 || Lower(r.rows[at].name) != Lower(e2e::Narrow(PROGRAMS[i])))
                return false;
        }
        return true;
    }, 10000, &rows);
    EXPECT_TRUE(listed) << rows.rows.size() << " rows";
}

}  // namespace
