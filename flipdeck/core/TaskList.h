#pragma once
// The task list: which top-level windows count as running applications, and
// how they are closed.
//
// The main window builds its rows with BuildMainWindowList(windows): the task
// list in window order without the tasks the exception list hides.
#include "flipdeck/core/WindowSystem.h"

#include <string>
#include <vector>

struct TaskRecord {
    WindowId window = 0;
    ProcessId processId = 0;
    std::wstring title;       // at most TASK_TEXT_CHARS
    std::wstring className;   // at most TASK_TEXT_CHARS
    std::wstring modulePath;  // at most MODULE_PATH_CHARS; empty when unreadable
};

// One row of the main window's list: the task's record as the enumeration made
// it (its icon is looked up by module path, process and class).
using TaskEntry = TaskRecord;

// Filled during one BuildTaskList or CloseAllTasks call, empty otherwise.
extern std::vector<TaskRecord> g_taskRecords;

// The process runs "shell32.exe" (the name after the last backslash of its
// executable's path); false when the path cannot be read. Asked only for
// windows that are visible and have a title, it costs one process query per
// program, which the task's own record needs anyway.
bool IsShellProcess(WindowSystem& windows, ProcessId processId);
// On yes, fills the record's window, title, class and process id.
bool QualifyTaskWindow(WindowSystem& windows, WindowId window, TaskRecord& record);
// The enumeration callback; always continues.
bool AddTaskWindow(WindowSystem& windows, WindowId window);
// The tasks front to back.
std::vector<TaskRecord> BuildTaskList(WindowSystem& windows);
std::vector<TaskEntry> BuildMainWindowList(WindowSystem& windows);

// The desktop's own shell windows (its background and taskbars): never tasks,
// never closed, like the Today screen.
bool IsDesktopShellClass(const std::wstring& className);
// Restores the window and its owners where minimised, then gives the window the
// foreground and the focus.
void BringTaskForward(WindowSystem& windows, WindowId window);

// Posts the closing messages; never waits and never fails visibly.
void CloseTaskWindow(WindowSystem& windows, WindowId window, const std::wstring& className);
void CloseTaskWindow(WindowSystem& windows, WindowId window);
// Close All (keepFirst false) and Close All But Active (keepFirst true).
void CloseAllTasks(WindowSystem& windows, bool keepFirst);
// The "-c" switch: close the foreground application, or minimise it when listed so.
// The Today screen and the desktop shell's windows are left alone.
void CloseForegroundTask(WindowSystem& windows);
// The "-m" switch: minimise the foreground window unless it is the Today screen
// or one of the desktop shell's windows.
void MinimizeForegroundWindow(WindowSystem& windows);
