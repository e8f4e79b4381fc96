/*
 * Runs the closing, minimising and bring-forward rules against an in-memory window manager and
 * compares the text log it keeps with the exact sequence expected, so order counts as much as
 * content. The fixture gives a test an empty program folder and a Today window with id 50. A test
 * then places its windows in front of that one, may write an exception list, makes its calls and
 * checks the log. The log only grows, so tests that act more than once clear it between steps.
 */
#include "flipdeck/core/TaskList.h"

#include "ExceptionFixture.h"
#include "FakeWindowSystem.h"

#include <cwchar>

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

// The generic close of window id: deactivate it, then ask it to close.
Log GenericClose(WindowId id)
{
    // The id comes back as the last value of the first post: GenericClose(1) gives "post 1 6 0 1",
    // then "post 1 16 0 0".
    const std::string w = std::to_string(id);
    return {"post " + w + " 6 0 " + w, "post " + w + " 16 0 0"};
}

Log Concat(std::initializer_list<Log> parts)
{
    Log all;
    for (const Log& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class Closing : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = TestFolder();
        // Joining an empty path leaves a trailing separator, so a file name can be appended
        // directly to programFolder.
        ws.programFolder = (folder / "").wstring();
        ws.today = 50;
        // Added first, so it lies behind the windows that tests insert at begin().
        ws.Add(50, L"Desktop", L"DesktopExplorerWindow");
    }
    void WriteExceptions(const std::string& bytes) { WriteFile(folder / "Except.data", bytes); }

    std::filesystem::path folder;
    FakeWindowSystem ws;
};

// The class name decides what precedes the generic close. The match is exact: "dialog" and "WMP"
// get no extra step, while "Dialog" and "WMP Video" do.
TEST_F(Closing, CloseTaskWindowPostsByClass)
{
    struct Case {
        const wchar_t* className;
        Log expected;
    };
    const Case cases[] = {
        {L"Editor", GenericClose(1)},
        {L"", GenericClose(1)},
        {L"Dialog", Concat({{"post 1 273 1 0"}, GenericClose(1)})},
        {L"dialog", GenericClose(1)},
        {L"WMP Video", Concat({{"keys"}, GenericClose(1)})},
        {L"WMP", GenericClose(1)},
    };
    // The window keeps the class Editor for the whole loop, so the differing results can come only
    // from the class name passed in.
    ws.Add(1, L"App", L"Editor");
    for (const Case& c : cases) {
        ws.log.clear();
        CloseTaskWindow(ws, 1, c.className);
        EXPECT_EQ(ws.log, c.expected) << std::string(c.className, c.className + wcslen(c.className));
    }
}

TEST_F(Closing, VanishedWindowIsSkippedSilently)
{
    ws.Add(1, L"Player", L"WMP Video");
    // The window is still in the list but is no longer found by id, like one that closed after it
    // was enumerated.
    ws.destroyed = {1};
    CloseTaskWindow(ws, 1, L"WMP Video");
    CloseTaskWindow(ws, 1);
    // The fake drops posts to a missing window by itself but logs "keys" unconditionally, so an
    // empty log shows that the quit keys were held back too.
    EXPECT_TRUE(ws.log.empty());
}

TEST_F(Closing, CloseAllClosesUnprotectedTasksAndShowsToday)
{
    ws.windows.insert(ws.windows.begin(), {{1, L"Notes", L"A"}, {2, L"Kept", L"B"}, {3, L"Hidden", L"C"},
                                           {4, L"Small", L"D"}, {5, L"Mail", L"E"}});
    // The numbers after a title are hide, minimise and keep. Kept, Hidden and Small have one flag
    // set each and are spared; Mail is listed without a flag, which does not protect it.
    WriteExceptions(ExceptionBytes({{L"Kept", 0, 0, 1}, {L"Hidden", 1, 0, 0}, {L"Small", 0, 1, 0}, {L"Mail", 0, 0, 0}}));
    CloseAllTasks(ws, false);
    // Closing runs front to back, 1 before 5, and Today comes forward only after the last close.
    EXPECT_EQ(ws.log, Concat({GenericClose(1), GenericClose(5), {"foreground 50"}}));
    // g_taskRecords is global, so entries left behind would carry over into the next call or test.
    EXPECT_TRUE(g_taskRecords.empty());
}

TEST_F(Closing, DesktopShellWindowsAreNeverClosedNorMinimised)
{
    // The desktop's background has a title and would qualify by every handheld rule.
    ws.windows.insert(ws.windows.begin(), {{1, L"Notes", L"A"}, {2, L"Program Manager", L"Progman"},
                                           {3, L"Taskbar", L"Shell_TrayWnd"}, {4, L"Wallpaper", L"WorkerW"}});
    // Without the exemption for shell windows, this minimise flag would make CloseForegroundTask
    // log "minimize 2" for the desktop.
    WriteExceptions(ExceptionBytes({{L"Program Manager", 0, 1, 0}}));
    CloseAllTasks(ws, false);
    EXPECT_EQ(ws.log, Concat({GenericClose(1), {"foreground 50"}}));
    // Each shell window is made the foreground one and put through three separate entry points,
    // since the exemption must hold in each and not just in CloseAllTasks.
    for (WindowId shell : {2, 3, 4}) {
        ws.log.clear();
        ws.foreground = shell;
        CloseForegroundTask(ws);
        MinimizeForegroundWindow(ws);
        CloseTaskWindow(ws, shell);
        EXPECT_TRUE(ws.log.empty()) << shell;
    }
}

TEST_F(Closing, CloseAllButActiveRestoresAMinimisedFirstTask)
{
    ws.windows.insert(ws.windows.begin(), {{1, L"Notes", L"A"}, {2, L"Mail", L"B"}});
    // Window 1 is the frontmost task and so the one kept. Being minimised, it has to be restored
    // before it is brought to the foreground and focused.
    ws.windows[0].minimized = true;
    CloseAllTasks(ws, true);
    EXPECT_EQ(ws.log, Concat({GenericClose(2), {"restore 1", "foreground 1", "focus 1"}}));
}

// A question shown by a minimised program stands over nothing: its owners come
// back first, outermost first, and only the minimised ones.
TEST_F(Closing, BringingAnOwnedWindowForwardRestoresItsMinimisedOwners)
{
    struct Case {
        const char* name;
        bool minimized[3];  // the owned window 1, its owner 2, that one's owner 3
        Log expected;
    };
    // Restores run from the outermost owner inwards, 3 before 2 before 1. The foreground and focus
    // steps name window 1 in each case, never an owner.
    const Case cases[] = {
        {"owner and its owner minimised", {false, true, true}, {"restore 3", "restore 2", "foreground 1", "focus 1"}},
        {"only the outermost minimised", {false, false, true}, {"restore 3", "foreground 1", "focus 1"}},
        {"the whole chain minimised", {true, true, true}, {"restore 3", "restore 2", "restore 1", "foreground 1", "focus 1"}},
        {"nothing minimised", {false, false, false}, {"foreground 1", "focus 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The windows are built anew for each case, so minimised states and owners do not leak
        // from one case to the next.
        ws.windows = {{1, L"Save?", L"Dialog"}, {2, L"Notes", L"A"}, {3, L"Notes Main", L"B"}};
        ws.windows[0].owner = 2;
        ws.windows[1].owner = 3;
        for (int i = 0; i < 3; ++i)
            ws.windows[i].minimized = c.minimized[i];
        ws.log.clear();
        BringTaskForward(ws, 1);
        EXPECT_EQ(ws.log, c.expected);
    }
    // A window manager that answers with a loop still ends.
    ws.windows = {{1, L"A", L"A"}, {2, L"B", L"B"}};
    // Windows 1 and 2 own each other. The walk from 1 reaches 2, then 1 again, and has to stop
    // there, so 2 is restored once.
    ws.windows[0].owner = 2;
    ws.windows[1].owner = 1;
    ws.windows[1].minimized = true;
    ws.log.clear();
    BringTaskForward(ws, 1);
    EXPECT_EQ(ws.log, (Log{"restore 2", "foreground 1", "focus 1"}));
}

TEST_F(Closing, CloseAllProtectsOnAnyMatchingRecordNotOnlyTheFirst)
{
    ws.windows.insert(ws.windows.begin(), FakeWindow{1, L"Notes", L"A"});
    // Both records match the title, but only the second has the keep flag. A lookup that stopped
    // at the first would close the window.
    WriteExceptions(ExceptionBytes({{L"Notes", 0, 0, 0}, {L"Notes", 0, 0, 1}}));
    CloseAllTasks(ws, false);
    EXPECT_EQ(ws.log, (Log{"foreground 50"}));
}

TEST_F(Closing, CloseAllButActiveLeavesTheFirstAndFocusesIt)
{
    ws.windows.insert(ws.windows.begin(), {{1, L"Notes", L"A"}, {2, L"Mail", L"B"}, {3, L"Doc", L"Dialog"}});
    CloseAllTasks(ws, true);
    // The Dialog class of window 3 adds its extra post here too, because CloseAllTasks closes by
    // class just as CloseTaskWindow does.
    EXPECT_EQ(ws.log, Concat({GenericClose(2), {"post 3 273 1 0"}, GenericClose(3), {"foreground 1", "focus 1"}}));
}

TEST_F(Closing, CloseAllButActiveWithOneTaskOnlyFocusesIt)
{
    ws.windows.insert(ws.windows.begin(), FakeWindow{1, L"Notes", L"A"});
    CloseAllTasks(ws, true);
    EXPECT_EQ(ws.log, (Log{"foreground 1", "focus 1"}));
}

TEST_F(Closing, CloseAllWithoutTasksBringsTodayForward)
{
    // With no task to keep, keepFirst makes no difference and Today comes forward. Window 50 is
    // enumerated, but does not count as a task.
    for (bool keepFirst : {false, true}) {
        ws.log.clear();
        CloseAllTasks(ws, keepFirst);
        EXPECT_EQ(ws.log, (Log{"foreground 50"})) << keepFirst;
    }
    // Zero means there is no Today window. Nothing is brought forward then, and window 50, still
    // in the list, is still not closed.
    ws.today = 0;
    ws.log.clear();
    CloseAllTasks(ws, false);
    EXPECT_TRUE(ws.log.empty());
}

TEST_F(Closing, CloseForegroundFollowsOnlyTheMinimiseFlag)
{
    struct Case {
        const char* what;
        std::string exceptions;
        Log expected;
    };
    // Keep and hide do not stop the foreground close. A minimise flag in any matching record turns
    // it into a minimise, and any nonzero value counts, as the 2 shows. Titles match whole: "Note"
    // does not apply to "Notes".
    const Case cases[] = {
        {"no exception file", "", GenericClose(1)},
        {"keep only", ExceptionBytes({{L"Notes", 0, 0, 1}}), GenericClose(1)},
        {"hide only", ExceptionBytes({{L"Notes", 1, 0, 0}}), GenericClose(1)},
        {"minimise", ExceptionBytes({{L"Notes", 0, 1, 0}}), {"minimize 1"}},
        {"minimise on a later matching record", ExceptionBytes({{L"Notes", 1, 0, 1}, {L"Notes", 0, 2, 0}}),
         {"minimize 1"}},
        {"minimise of another title", ExceptionBytes({{L"Note", 0, 1, 0}}), GenericClose(1)},
    };
    ws.windows.insert(ws.windows.begin(), FakeWindow{1, L"Notes", L"A"});
    ws.foreground = 1;
    for (const Case& c : cases) {
        // Removes the list of the previous case, so that the first case really runs without a
        // file. A file that is already absent is no error.
        std::filesystem::remove(folder / "Except.data");
        if (!c.exceptions.empty())
            WriteExceptions(c.exceptions);
        ws.log.clear();
        CloseForegroundTask(ws);
        EXPECT_EQ(ws.log, c.expected) << c.what;
    }
}

TEST_F(Closing, CloseForegroundClosesWindowsThatAreNoTasks)
{
    ws.windows.insert(ws.windows.begin(), FakeWindow{1, L"Phone", L"Dialog"});
    ws.foreground = 1;
    CloseForegroundTask(ws);
    // CloseForegroundTask is given no class name, so the extra Dialog post shows that it reads the
    // class from the window itself.
    EXPECT_EQ(ws.log, Concat({{"post 1 273 1 0"}, GenericClose(1)}));
}

TEST_F(Closing, SwitchesLeaveTodayAlone)
{
    // The foreground window is Today itself. That outweighs even the minimise record for its
    // title, which would otherwise log "minimize 50".
    ws.foreground = 50;
    WriteExceptions(ExceptionBytes({{L"Desktop", 0, 1, 0}}));
    CloseForegroundTask(ws);
    MinimizeForegroundWindow(ws);
    EXPECT_TRUE(ws.log.empty());
}

TEST_F(Closing, MinimizeForegroundWindow)
{
    ws.windows.insert(ws.windows.begin(), FakeWindow{1, L"Notes", L"A"});
    ws.foreground = 1;
    // There is no exception file here: this call minimises without needing a flag, unlike
    // CloseForegroundTask.
    MinimizeForegroundWindow(ws);
    EXPECT_EQ(ws.log, (Log{"minimize 1"}));

    // Neither a foreground window nor a Today screen: nothing to compare, nothing done.
    ws.log.clear();
    ws.foreground = 0;
    ws.today = 0;
    MinimizeForegroundWindow(ws);
    CloseForegroundTask(ws);
    EXPECT_TRUE(ws.log.empty());
}

}  // namespace
