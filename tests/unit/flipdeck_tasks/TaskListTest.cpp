/*
 * Checks which windows count as tasks, how windows that share a title are merged, and which
 * entries the exception file hides. The tests fill a FakeWindowSystem with windows and with module
 * paths keyed by process id, call the list code on it and compare the outcome. Table-driven tests
 * build a new fake for each case, so windows and paths don't carry over. The main-window tests
 * share a fixture whose program folder is a test folder; Except.data has to be written there
 * before the list is built.
 */
#include "flipdeck/core/TaskList.h"

#include "ExceptionFixture.h"
#include "FakeWindowSystem.h"

#include <cwchar>
#include <string>

#include <gtest/gtest.h>

namespace {

// The number itself means nothing to the code under test: a process is the shell because its
// module path says so. It must differ from 100, which the table uses for ordinary programs, and
// from 0, which stands for no process.
constexpr ProcessId SHELL_PID = 7;

// Rows fill the window by position: id, title, class, process id, extended style, visible,
// cloaked, minimised. Fields left out keep the defaults of FakeWindow, which describe a window
// that qualifies.
struct QualifyCase {
    const char* what;
    FakeWindow window;
    bool qualifies;
};

// Titles and classes are compared whole and with case: "phone" and "Stat" pass although "Phone"
// and "Static" are excluded. The OK button matters for shell windows alone, and it doesn't rescue
// an excluded title or class.
TEST(QualifyTaskWindow, AppliesEveryRule)
{
    const std::uint32_t okButton = EXSTYLE_CAPTION_OK_BUTTON;
    const QualifyCase cases[] = {
        {"plain application", {1, L"Notes", L"NotesClass"}, true},
        {"own main window", {99, L"Flipdeck", L"FlipdeckClass"}, false},
        {"invisible", {1, L"Notes", L"NotesClass", 100, 0, false}, false},
        {"empty title", {1, L"", L"NotesClass"}, false},
        {"empty class", {1, L"Notes", L""}, false},
        {"shell window without OK button", {1, L"Settings", L"Panel", SHELL_PID, 0}, false},
        {"shell window with OK button", {1, L"Settings", L"Panel", SHELL_PID, okButton}, true},
        {"OK button outside the shell", {1, L"Settings", L"Panel", 100, okButton}, true},
        {"title shell32.exe", {1, L"shell32.exe", L"C"}, false},
        {"title Desktop", {1, L"Desktop", L"C"}, false},
        {"title Pocket PC Emulation", {1, L"Pocket PC Emulation", L"C"}, false},
        {"title CursorWindow", {1, L"CursorWindow", L"C"}, false},
        {"title Phone even with OK button", {1, L"Phone", L"C", SHELL_PID, okButton}, false},
        {"title ActiveSync", {1, L"ActiveSync", L"C"}, false},
        {"title FD Option", {1, L"FD Option", L"C"}, false},
        {"title differing in case", {1, L"phone", L"C"}, true},
        {"class menu_worker", {1, L"T", L"menu_worker"}, false},
        {"class HHTaskBar", {1, L"T", L"HHTaskBar"}, false},
        {"class MS_SIPBUTTON", {1, L"T", L"MS_SIPBUTTON"}, false},
        {"class ActiveSync", {1, L"T", L"ActiveSync"}, false},
        {"class Explore", {1, L"T", L"Explore"}, false},
        {"class Static even with OK button", {1, L"T", L"Static", SHELL_PID, okButton}, false},
        {"class Worker", {1, L"T", L"Worker"}, false},
        {"class with a prefix of an excluded one", {1, L"T", L"Stat"}, true},
        {"desktop background", {1, L"Program Manager", L"Progman"}, false},
        {"desktop wallpaper layer", {1, L"T", L"WorkerW"}, false},
        {"desktop taskbar", {1, L"T", L"Shell_TrayWnd"}, false},
        {"desktop second taskbar", {1, L"T", L"Shell_SecondaryTrayWnd"}, false},
        {"desktop class differing in case", {1, L"T", L"progman"}, true},
        {"cloaked by the desktop", {1, L"Notes", L"NotesClass", 100, 0, true, true}, false},
        {"minimised", {1, L"Notes", L"NotesClass", 100, 0, true, false, true}, true},
    };
    for (const QualifyCase& c : cases) {
        FakeWindowSystem ws;
        // Matches the id of the "own main window" row; the other rows use id 1, so they can't be
        // rejected for this reason.
        ws.ownWindow = 99;
        ws.windows.push_back(c.window);
        ws.modulePaths[SHELL_PID] = L"\\Windows\\shell32.exe";
        TaskRecord record;
        EXPECT_EQ(QualifyTaskWindow(ws, c.window.id, record), c.qualifies) << c.what;
        // The record is compared for accepted windows alone. Nothing here promises what it holds
        // after a false result, so callers must not rely on it then.
        if (c.qualifies) {
            EXPECT_EQ(record.window, c.window.id) << c.what;
            EXPECT_EQ(record.title, c.window.title) << c.what;
            EXPECT_EQ(record.className, c.window.className) << c.what;
            EXPECT_EQ(record.processId, c.window.processId) << c.what;
        }
    }
}

TEST(IsShellProcess, NamesTheShellByTheFileNameOfItsProgram)
{
    struct Case {
        const wchar_t* path;
        bool shell;
    };
    // The part after the last backslash must equal shell32.exe exactly: "\\shell32.exe\\x.exe" is
    // named x.exe, and "notshell32.exe" merely ends in the same letters.
    const Case cases[] = {
        {L"\\Windows\\shell32.exe", true},
        {L"shell32.exe", true},
        {L"Shell32.exe", false},
        {L"notshell32.exe", false},
        {L"\\shell32.exe\\x.exe", false},
        // Unreadable: its windows are judged like any other program's.
        {L"", false},
    };
    for (const Case& c : cases) {
        FakeWindowSystem ws;
        ws.modulePaths[SHELL_PID] = c.path;
        // Copying the wide characters one by one into a narrow string is enough for these ASCII
        // paths and makes the failing one readable in the message.
        EXPECT_EQ(IsShellProcess(ws, SHELL_PID), c.shell) << std::string(c.path, c.path + std::wcslen(c.path));
    }
    FakeWindowSystem ws;
    // Id 0 gets the shell's path on purpose, so the false result must come from the id and not
    // from a missing path.
    ws.modulePaths[0] = L"shell32.exe";
    EXPECT_FALSE(IsShellProcess(ws, 0)) << "no process";
}

struct ListedTask {
    WindowId window;
    std::wstring title;
    std::wstring className;
};

struct OrderCase {
    const char* what;
    std::vector<FakeWindow> windows;  // front to back
    std::vector<ListedTask> expected;
};

// Windows are taken front to back. A window whose title is already listed under another class is
// dropped, which is why an owner behind its dialog disappears. The class Dialog is the exception:
// it replaces the first record of its title in place. With Doc, Mail and then a Doc dialog, window
// 3 takes position 0 and Mail stays at position 1.
TEST(BuildTaskList, MergesDialogsAndSkipsSameTitleOfOtherClass)
{
    const OrderCase cases[] = {
        {"same title and class are both listed",
         {{1, L"Doc", L"Editor"}, {2, L"Doc", L"Editor"}},
         {{1, L"Doc", L"Editor"}, {2, L"Doc", L"Editor"}}},
        {"same title, other class: the later one is skipped",
         {{1, L"Doc", L"Editor"}, {2, L"Doc", L"Viewer"}, {3, L"Mail", L"Inbox"}},
         {{1, L"Doc", L"Editor"}, {3, L"Mail", L"Inbox"}}},
        {"dialog above its owner stands for it",
         {{1, L"Doc", L"Dialog"}, {2, L"Doc", L"Editor"}},
         {{1, L"Doc", L"Dialog"}}},
        {"dialog below its owner takes over the owner's record",
         {{1, L"Doc", L"Editor"}, {2, L"Mail", L"Inbox"}, {3, L"Doc", L"Dialog"}},
         {{3, L"Doc", L"Dialog"}, {2, L"Mail", L"Inbox"}}},
        {"dialog takes over only the first record of its title",
         {{1, L"Doc", L"Editor"}, {2, L"Doc", L"Editor"}, {3, L"Doc", L"Dialog"}},
         {{3, L"Doc", L"Dialog"}, {2, L"Doc", L"Editor"}}},
        {"dialog without an owner is a task of its own",
         {{1, L"Alert", L"Dialog"}},
         {{1, L"Alert", L"Dialog"}}},
        {"hidden and shell windows leave no trace",
         {{1, L"Doc", L"Editor", 100, 0, false}, {2, L"Doc", L"Viewer"}},
         {{2, L"Doc", L"Viewer"}}},
    };
    for (const OrderCase& c : cases) {
        FakeWindowSystem ws;
        ws.windows = c.windows;
        const std::vector<TaskRecord> tasks = BuildTaskList(ws);
        // ASSERT leaves the whole test on a wrong count, which keeps the loop below from indexing
        // past the expected tasks; later cases then don't run.
        ASSERT_EQ(tasks.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            EXPECT_EQ(tasks[i].window, c.expected[i].window) << c.what << " #" << i;
            EXPECT_EQ(tasks[i].title, c.expected[i].title) << c.what << " #" << i;
            EXPECT_EQ(tasks[i].className, c.expected[i].className) << c.what << " #" << i;
        }
        // The global record list must be empty again after the call, so that no record can reach
        // the next list.
        EXPECT_TRUE(g_taskRecords.empty()) << c.what;
    }
}

// After a takeover the record mixes two processes: window and process id are the dialog's (2 and
// 21), the module path is still that of process 20. Code that uses both fields must not assume
// they belong together.
TEST(BuildTaskList, DialogKeepsOwnersModulePathAndTakesItsProcess)
{
    FakeWindowSystem ws;
    ws.Add(1, L"Doc", L"Editor").processId = 20;
    ws.Add(2, L"Doc", L"Dialog").processId = 21;
    ws.modulePaths = {{20, L"\\Program Files\\Editor.exe"}, {21, L"\\Windows\\dialogs.exe"}};
    const std::vector<TaskRecord> tasks = BuildTaskList(ws);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].window, 2u);
    EXPECT_EQ(tasks[0].processId, 21u);
    EXPECT_EQ(tasks[0].modulePath, L"\\Program Files\\Editor.exe");
}

// The three texts of window 1 (80, 70 and 300 characters) exceed their limits, so equal sizes
// prove a cut to exactly the limit. Process 31 has no path entry; its window stays listed with an
// empty path.
TEST(BuildTaskList, CutsLongTextsAndKeepsTasksWithoutModulePath)
{
    FakeWindowSystem ws;
    ws.Add(1, std::wstring(80, L'T'), std::wstring(70, L'C')).processId = 30;
    ws.Add(2, L"Unreadable", L"App").processId = 31;
    ws.modulePaths = {{30, std::wstring(300, L'p')}};
    const std::vector<TaskRecord> tasks = BuildTaskList(ws);
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].title.size(), TASK_TEXT_CHARS);
    EXPECT_EQ(tasks[0].className.size(), TASK_TEXT_CHARS);
    EXPECT_EQ(tasks[0].modulePath.size(), MODULE_PATH_CHARS);
    EXPECT_EQ(tasks[1].modulePath, L"");
}

TEST(BuildTaskList, ReadsEachProcessPathOnceAndAfreshForEveryList)
{
    FakeWindowSystem ws;
    for (WindowId id : {1, 2, 3})
        ws.Add(id, L"Sheet " + std::to_wstring(id), L"Sheet").processId = 50;
    ws.Add(4, L"Mail", L"Mail").processId = 51;
    // The shell's own window without an OK button: its path is asked, and it is not listed.
    ws.Add(5, L"Settings", L"Panel").processId = 52;
    ws.modulePaths = {{50, L"\\Windows\\sheets.exe"}, {51, L"\\Windows\\mail.exe"}, {52, L"\\Windows\\shell32.exe"}};
    std::vector<TaskRecord> tasks = BuildTaskList(ws);
    ASSERT_EQ(tasks.size(), 4u);
    EXPECT_EQ(tasks[2].modulePath, L"\\Windows\\sheets.exe");
    EXPECT_EQ(tasks[3].modulePath, L"\\Windows\\mail.exe");
    // Five windows belong to three processes, so three queries are enough, the unlisted shell
    // window's included. The count has to be read before the second list, which asks again.
    EXPECT_EQ(ws.modulePathQueries, 3);

    // A later list asks again: the process may have been replaced meanwhile.
    ws.modulePaths[50] = L"\\Windows\\other.exe";
    tasks = BuildTaskList(ws);
    ASSERT_EQ(tasks.size(), 4u);
    EXPECT_EQ(tasks[0].modulePath, L"\\Windows\\other.exe");
}

// GoogleTest makes a new fixture object for each test and runs SetUp on it, so a test may change
// the windows or the folder without affecting the others.
class MainWindowList : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = TestFolder();
        // Joining with an empty path appends a separator, so the program folder is handed over
        // with a trailing one.
        ws.programFolder = (folder / "").wstring();
        ws.Add(1, L"Notes", L"NotesClass").processId = 40;
        ws.Add(2, L"Mail", L"MailClass");
        ws.Add(3, L"Calendar", L"CalClass");
        ws.modulePaths = {{40, L"\\Windows\\notes.exe"}};
    }
    // Builds the list anew on each call, so an exception file must be in place before the call.
    std::vector<std::wstring> Titles()
    {
        std::vector<std::wstring> titles;
        for (const TaskEntry& e : BuildMainWindowList(ws))
            titles.push_back(e.title);
        return titles;
    }
    std::filesystem::path folder;
    FakeWindowSystem ws;
};

TEST_F(MainWindowList, WithoutExceptionFileListsEveryTaskInOrder)
{
    const std::vector<TaskEntry> entries = BuildMainWindowList(ws);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].title, L"Notes");
    EXPECT_EQ(entries[0].window, 1u);
    EXPECT_EQ(entries[0].modulePath, L"\\Windows\\notes.exe");
    EXPECT_EQ(entries[2].title, L"Calendar");
}

// The first number of a record decides hiding. Mail's first record has 1 and hides it despite the
// later 0; Notes' first has 0 and keeps it despite the later 1. Calendar has 0, 1, 1 and stays, so
// the other two numbers don't hide an entry.
TEST_F(MainWindowList, OnlyTheFirstMatchingRecordDecidesHiding)
{
    WriteFile(folder / "Except.data", ExceptionBytes({
                                          {L"Mail", 1, 0, 0},
                                          {L"Notes", 0, 0, 0},
                                          {L"Notes", 1, 0, 0},
                                          {L"Calendar", 0, 1, 1},
                                          {L"Mail", 0, 0, 0},
                                      }));
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Notes", L"Calendar"}));
}

// Notes and Mail are neighbours: a removal loop that stepped past the entry following a removed
// one would leave Mail in the list. The 5 shows that hiding isn't tied to the value 1.
TEST_F(MainWindowList, HidingConsecutiveEntriesHidesEach)
{
    WriteFile(folder / "Except.data", ExceptionBytes({{L"Notes", 1, 0, 0}, {L"Mail", 5, 0, 0}}));
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Calendar"}));
}

}  // namespace
