// The switches close or minimise the application in front, as the exception list
// says, and end without a window of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <thread>

#include "e2e.h"

using namespace e2e;

namespace {

// Records, from outside, every top-level window any process creates while it pumps.
class WindowCreationWatch {
public:
    WindowCreationWatch()
    {
        s_created.clear();
        m_hook = ::SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, OnEvent, 0, 0,
                                   WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    }
    ~WindowCreationWatch()
    {
        if (m_hook)
            ::UnhookWinEvent(m_hook);
    }
    bool Active() const { return m_hook != nullptr; }
    // Pumps the events until the process ends; true when it ended in time.
    bool PumpUntilExit(const Process& process, DWORD timeoutMs)
    {
        // Events are queued before the process ends; the pump before each look takes them.
        return PumpUntil([&] { return process.WaitExit(0); }, timeoutMs);
    }
    bool CreatedBy(DWORD pid) const { return s_created.count(pid) != 0; }

private:
    static void CALLBACK OnEvent(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD thread, DWORD)
    {
        if (object != OBJID_WINDOW || child != CHILDID_SELF || !hwnd)
            return;
        DWORD pid = 0;
        ::GetWindowThreadProcessId(hwnd, &pid);
        if (!pid && thread) {
            // The window may be gone already; its thread still names the process.
            if (HANDLE h = ::OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, thread)) {
                pid = ::GetProcessIdOfThread(h);
                ::CloseHandle(h);
            }
        }
        s_created.insert(pid);
    }
    static std::set<DWORD> s_created;
    HWINEVENTHOOK m_hook = nullptr;
};
std::set<DWORD> WindowCreationWatch::s_created;

constexpr WPARAM MARKER = 4242;

DWORD ProcessOf(HWND window)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    return pid;
}

class FlipdeckSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::DeleteFileW(ProgramPath(L"Except.data").c_str());
        ASSERT_TRUE(shell.Start());
    }
    void TearDown() override
    {
        ::DeleteFileW(ProgramPath(L"Except.data").c_str());
        KillProcessesNamed(L"Flipdeck.exe");
    }

    // Runs Flipdeck with the argument text; expects it to end by itself without a window.
    void RunSwitch(const std::wstring& args)
    {
        WindowCreationWatch watch;
        Process flipdeck;
        ASSERT_TRUE(flipdeck.Start(ProgramPath(L"Flipdeck.exe"), args));
        const DWORD pid = flipdeck.Id();
        ASSERT_TRUE(watch.PumpUntilExit(flipdeck, 10000)) << "Flipdeck " << Narrow(args) << " did not end";
        EXPECT_FALSE(watch.CreatedBy(pid)) << "Flipdeck " << Narrow(args) << " created a window";
        EXPECT_EQ(0, CountProcessesNamed(L"Flipdeck.exe"));
    }

    // Posted messages arrive in order: once a marker posted now is logged, anything
    // posted to the same thread earlier has been handled.
    void Settle(const TestApp& app, int index)
    {
        ::PostMessageW(app.Window(index), WM_COMMAND, MARKER, 0);
        const std::string marker = "COMMAND " + std::to_string(MARKER) + " 0";
        ASSERT_TRUE(WaitUntil([&] { return HasLine(app.LinesOf(index), marker); }));
    }
    void SettleShell()
    {
        // A double tap far off the screen: the taskbar only records it.
        ::PostMessageW(shell.Taskbar(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(MARKER, 0));
        ASSERT_TRUE(WaitForLine(shell.LogPath(), "LBUTTONDBLCLK 0 " + std::to_string(MARKER) + " 0"));
    }

    void BringForward(HWND window)
    {
        ::SetForegroundWindow(window);
        ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == window; })) << Narrow(WindowTitle(window));
    }

    Shell shell;
};

// The lines in order, each after the one before.
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    auto at = lines.begin();
    for (const std::string& line : expected) {
        at = std::find(at, lines.end(), line);
        if (at == lines.end())
            return false;
        ++at;
    }
    return true;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + " | ";
    return all;
}

TEST_F(FlipdeckSwitch, WatchSeesThePanelOfAPlainStart)
{
    // Without this, "created no window" below would prove nothing.
    TestApp app;
    ASSERT_TRUE(app.Start({{L"Notes", L"NotesClass"}}));
    WindowCreationWatch watch;
    ASSERT_TRUE(watch.Active());
    Process flipdeck;
    ASSERT_TRUE(flipdeck.Start(ProgramPath(L"Flipdeck.exe")));
    const DWORD pid = flipdeck.Id();
    EXPECT_TRUE(PumpUntil([&] { return watch.CreatedBy(pid); }, 10000));
    // The panel closes when something else comes forward.
    ASSERT_TRUE(WaitUntil([&] { return ProcessOf(::GetForegroundWindow()) == pid; }, 10000));
    BringForward(app.Window(0));
    EXPECT_TRUE(flipdeck.WaitExit(10000));
}

TEST_F(FlipdeckSwitch, CloseDeactivatesThenClosesTheForegroundWindow)
{
    TestApp app;
    ASSERT_TRUE(app.Start({{L"Notes", L"NotesClass"}, {L"Mail", L"MailClass"}}));
    HWND mail = app.Window(1);
    BringForward(mail);
    RunSwitch(L"-c");
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(mail); }));
    EXPECT_TRUE(InOrder(app.LinesOf(1), {"ACTIVATE 0 self", "CLOSE"})) << Joined(app.LinesOf(1));
    Settle(app, 0);
    EXPECT_FALSE(HasLine(app.LinesOf(0), "CLOSE"));
    EXPECT_TRUE(::IsWindow(app.Window(0)));
}

TEST_F(FlipdeckSwitch, CloseGivesADialogItsOkFirst)
{
    TestApp app;
    ASSERT_TRUE(app.Start({{L"Notes", L"NotesClass"}, {L"Notes", L"Dialog"}}));
    HWND dialog = app.Window(1);
    BringForward(dialog);
    RunSwitch(L"-c");
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(dialog); }));
    EXPECT_TRUE(InOrder(app.LinesOf(1), {"COMMAND 1 0", "ACTIVATE 0 self", "CLOSE"})) << Joined(app.LinesOf(1));
}

TEST_F(FlipdeckSwitch, CloseMinimisesWhenAMatchingRecordSaysSo)
{
    // The first record only keeps; the later one asks for minimising, and wins.
    ASSERT_TRUE(WriteExceptionList({{L"Mail", true, false, true}, {L"Mail", false, true, false}, {L"Notes", true, false, true}}));
    TestApp app;
    ASSERT_TRUE(app.Start({{L"Notes", L"NotesClass"}, {L"Mail", L"MailClass"}}));
    HWND mail = app.Window(1);
    BringForward(mail);
    RunSwitch(L"-c");
    EXPECT_TRUE(WaitUntil([&] { return HasLine(app.LinesOf(1), "MINIMIZE"); })) << Joined(app.LinesOf(1));
    Settle(app, 1);
    EXPECT_TRUE(::IsWindow(mail));
    EXPECT_FALSE(HasLine(app.LinesOf(1), "CLOSE"));

    // Hide and keep do not protect the window in front from "-c".
    HWND notes = app.Window(0);
    BringForward(notes);
    RunSwitch(L"-c");
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(notes); }));
}

TEST_F(FlipdeckSwitch, CloseWaitsForAListHeldForAMomentByAnotherProgram)
{
    // As right after a save: the list is held open, unshared, and let go soon.
    ASSERT_TRUE(WriteExceptionList({{L"Mail", false, true, false}}));
    HANDLE held = ::CreateFileW(ProgramPath(L"Except.data").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    TestApp app;
    ASSERT_TRUE(app.Start({{L"Mail", L"MailClass"}}));
    HWND mail = app.Window(0);
    BringForward(mail);
    std::thread release([held] {
        ::Sleep(300);
        ::CloseHandle(held);
    });
    RunSwitch(L"-c");
    release.join();
    EXPECT_TRUE(WaitUntil([&] { return HasLine(app.LinesOf(0), "MINIMIZE"); })) << Joined(app.LinesOf(0));
    Settle(app, 0);
    EXPECT_TRUE(::IsWindow(mail));
    EXPECT_FALSE(HasLine(app.LinesOf(0), "CLOSE"));
}

TEST_F(FlipdeckSwitch, MinimiseMinimisesTheForegroundWindowOnly)
{
    TestApp app;
    ASSERT_TRUE(app.Start({{L"Notes", L"NotesClass"}, {L"Mail", L"MailClass"}}));
    HWND mail = app.Window(1);
    BringForward(mail);
    RunSwitch(L"-m");
    EXPECT_TRUE(WaitUntil([&] { return ::IsIconic(mail) != FALSE; }));
    Settle(app, 1);
    EXPECT_TRUE(HasLine(app.LinesOf(1), "MINIMIZE"));
    EXPECT_FALSE(HasLine(app.LinesOf(1), "CLOSE"));
    EXPECT_FALSE(::IsIconic(app.Window(0)));
}

TEST_F(FlipdeckSwitch, SwitchesLeaveTheTodayScreenAlone)
{
    ASSERT_TRUE(WriteExceptionList({{L"Desktop", false, true, false}}));
    TestApp app;
    ASSERT_TRUE(app.Start({{L"Notes", L"NotesClass"}}));
    HWND today = shell.Today();
    BringForward(today);
    RunSwitch(L"-m");
    RunSwitch(L"-c");
    SettleShell();
    Settle(app, 0);
    EXPECT_FALSE(::IsIconic(today));
    EXPECT_TRUE(::IsWindow(today));
    EXPECT_EQ(today, ::GetForegroundWindow());
    EXPECT_FALSE(HasLine(app.LinesOf(0), "MINIMIZE"));
    EXPECT_FALSE(HasLine(app.LinesOf(0), "CLOSE"));
}

TEST_F(FlipdeckSwitch, OtherTextOpensThePanel)
{
    TestApp app;
    ASSERT_TRUE(app.Start({{L"Mail", L"MailClass"}}));
    for (const wchar_t* args : {L"-c ", L"-C", L"/c", L"-c -m"}) {
        BringForward(app.Window(0));
        Process flipdeck;
        ASSERT_TRUE(flipdeck.Start(ProgramPath(L"Flipdeck.exe"), args));
        // The panel takes the foreground; nothing is closed or minimised.
        EXPECT_TRUE(WaitUntil([&] { return ProcessOf(::GetForegroundWindow()) == flipdeck.Id(); }, 10000))
            << Narrow(args);
        BringForward(app.Window(0));
        EXPECT_TRUE(flipdeck.WaitExit(10000)) << Narrow(args);
        flipdeck.Kill();
    }
    EXPECT_FALSE(HasLine(app.LinesOf(0), "CLOSE"));
    EXPECT_FALSE(HasLine(app.LinesOf(0), "MINIMIZE"));
}

}  // namespace
