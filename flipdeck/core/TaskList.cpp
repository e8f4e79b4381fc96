#include "flipdeck/core/TaskList.h"

#include "base/ShellContract.h"
#include "flipdeck/core/ExceptionList.h"

#include <algorithm>
#include <utility>

std::vector<TaskRecord> g_taskRecords;

namespace {

using ModulePaths = std::vector<std::pair<ProcessId, std::wstring>>;
// The executable of each process met during one enumeration, so a program
// with many windows is asked once; null outside an enumeration, when every
// question goes to the system.
ModulePaths* g_modulePaths = nullptr;

const wchar_t* const EXCLUDED_TITLES[] = {
    L"shell32.exe", L"Desktop", L"Pocket PC Emulation", L"CursorWindow", L"Phone", L"ActiveSync", L"FD Option",
};
const wchar_t* const EXCLUDED_CLASSES[] = {
    L"menu_worker", TASKBAR_CLASS, L"MS_SIPBUTTON", L"ActiveSync", L"Explore", L"Static", L"Worker",
};
// A desktop's background, its wallpaper layers and its taskbars. The background
// has a title and would pass every other rule; closing it offers to shut down.
const wchar_t* const DESKTOP_SHELL_CLASSES[] = {
    L"Progman", L"WorkerW", L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd",
};
const wchar_t SHELL_PROCESS_NAME[] = L"shell32.exe";
const wchar_t DIALOG_CLASS[] = L"Dialog";
const wchar_t MEDIA_PLAYER_CLASS_PREFIX[] = L"WMP ";
// Owner chains are short; the bound only stops a window manager that answers in a loop.
constexpr std::size_t MAX_OWNER_CHAIN = 16;

template <std::size_t N>
bool IsOneOf(const std::wstring& text, const wchar_t* const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names), [&](const wchar_t* name) { return text == name; });
}

std::wstring Cut(std::wstring text, std::size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

std::wstring ReadTitle(WindowSystem& windows, WindowId window)
{
    return Cut(windows.GetWindowTitle(window), TASK_TEXT_CHARS);
}

std::wstring ReadClass(WindowSystem& windows, WindowId window)
{
    return Cut(windows.GetWindowClass(window), TASK_TEXT_CHARS);
}

std::wstring FileNamePart(const std::wstring& path)
{
    const auto slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring ModulePathOf(WindowSystem& windows, ProcessId processId)
{
    if (g_modulePaths) {
        for (const auto& known : *g_modulePaths) {
            if (known.first == processId)
                return known.second;
        }
    }
    std::wstring path = Cut(windows.GetProcessModulePath(processId), MODULE_PATH_CHARS);
    if (g_modulePaths)
        g_modulePaths->emplace_back(processId, path);
    return path;
}

// Fills g_taskRecords from a fresh enumeration.
void EnumerateTasks(WindowSystem& windows)
{
    g_taskRecords.clear();
    ModulePaths paths;
    g_modulePaths = &paths;
    windows.EnumTopLevelWindows([&](WindowId window) { return AddTaskWindow(windows, window); });
    g_modulePaths = nullptr;
}

bool IsProtected(const std::wstring& title, const std::vector<ExceptionRecord>& exceptions)
{
    return std::any_of(exceptions.begin(), exceptions.end(),
                       [&](const ExceptionRecord& e) { return e.title == title && e.HasAnyFlag(); });
}

void BringTodayForward(WindowSystem& windows)
{
    if (const WindowId today = windows.FindTodayWindow())
        windows.SetForegroundWindow(today);
}

// The switches never touch the Today screen or the desktop shell.
bool IsShellWindow(WindowSystem& windows, WindowId window)
{
    return window == windows.FindTodayWindow() || IsDesktopShellClass(ReadClass(windows, window));
}

}  // namespace

bool IsDesktopShellClass(const std::wstring& className)
{
    return IsOneOf(className, DESKTOP_SHELL_CLASSES);
}

void BringTaskForward(WindowSystem& windows, WindowId window)
{
    // A desktop leaves a minimised window minimised when it gets the foreground,
    // and a window shown over a minimised owner would stand alone: the owners
    // come back first, outermost first.
    std::vector<WindowId> chain;
    for (WindowId w = window; w && chain.size() < MAX_OWNER_CHAIN; w = windows.GetWindowOwner(w)) {
        if (std::find(chain.begin(), chain.end(), w) != chain.end())
            break;
        chain.push_back(w);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (windows.IsWindowMinimized(*it))
            windows.RestoreWindow(*it);
    }
    windows.SetForegroundWindow(window);
    windows.SetFocus(window);
}

bool IsShellProcess(WindowSystem& windows, ProcessId processId)
{
    return processId != 0 && FileNamePart(ModulePathOf(windows, processId)) == SHELL_PROCESS_NAME;
}

bool QualifyTaskWindow(WindowSystem& windows, WindowId window, TaskRecord& record)
{
    if (window == windows.OwnMainWindow())
        return false;
    if (!windows.IsWindowVisible(window))
        return false;
    const std::wstring title = ReadTitle(windows, window);
    if (title.empty())
        return false;
    const ProcessId processId = windows.GetWindowProcessId(window);
    const std::wstring className = ReadClass(windows, window);
    // Of the shell's own windows only those with an OK button in the caption are applications.
    if (IsShellProcess(windows, processId) && (windows.GetWindowExStyle(window) & EXSTYLE_CAPTION_OK_BUTTON) == 0)
        return false;
    if (IsOneOf(title, EXCLUDED_TITLES))
        return false;
    if (className.empty() || IsOneOf(className, EXCLUDED_CLASSES) || IsDesktopShellClass(className))
        return false;
    // Asked last: the only question that may cost more than a window-manager lookup.
    if (windows.IsWindowCloaked(window))
        return false;
    record.window = window;
    record.processId = processId;
    record.title = title;
    record.className = className;
    return true;
}

bool AddTaskWindow(WindowSystem& windows, WindowId window)
{
    TaskRecord record;
    if (!QualifyTaskWindow(windows, window, record))
        return true;
    // One walk finds the first record of the title and any of it with another class.
    TaskRecord* firstSameTitle = nullptr;
    bool titleTakenByOtherClass = false;
    for (TaskRecord& r : g_taskRecords) {
        if (r.title != record.title)
            continue;
        if (!firstSameTitle)
            firstSameTitle = &r;
        if (r.className != record.className)
            titleTakenByOtherClass = true;
    }
    // A dialog stands for its application, so choosing the task brings the dialog forward.
    if (record.className == DIALOG_CLASS && firstSameTitle) {
        firstSameTitle->window = record.window;
        firstSameTitle->className = record.className;
        firstSameTitle->processId = record.processId;
        return true;
    }
    if (titleTakenByOtherClass)
        return true;
    record.modulePath = ModulePathOf(windows, record.processId);
    g_taskRecords.push_back(std::move(record));
    return true;
}

std::vector<TaskRecord> BuildTaskList(WindowSystem& windows)
{
    EnumerateTasks(windows);
    std::vector<TaskRecord> tasks = std::move(g_taskRecords);
    g_taskRecords.clear();  // a moved-from vector need not be empty
    return tasks;
}

std::vector<TaskEntry> BuildMainWindowList(WindowSystem& windows)
{
    const std::vector<TaskRecord> tasks = BuildTaskList(windows);
    const std::vector<ExceptionRecord> exceptions = LoadExceptionList(windows);
    std::vector<TaskEntry> entries;
    entries.reserve(tasks.size());
    for (const TaskRecord& task : tasks) {
        // Only the first record with the task's title decides whether it is hidden.
        const auto firstMatch = std::find_if(exceptions.begin(), exceptions.end(),
                                             [&](const ExceptionRecord& e) { return e.title == task.title; });
        if (firstMatch != exceptions.end() && firstMatch->hide)
            continue;
        entries.push_back(task);
    }
    return entries;
}

void CloseTaskWindow(WindowSystem& windows, WindowId window, const std::wstring& className)
{
    // A window that vanished since the list was made gets nothing, not even keystrokes
    // that would land on whatever is in front now.
    if (!windows.IsWindow(window) || IsDesktopShellClass(className))
        return;
    if (className.compare(0, 4, MEDIA_PLAYER_CLASS_PREFIX) == 0)
        windows.SendMediaPlayerQuitKeys();
    if (className == DIALOG_CLASS) {
        windows.PostWindowMessage(window, MSG_COMMAND, COMMAND_OK, 0);
        if (!windows.IsWindow(window))
            return;
    }
    windows.PostWindowMessage(window, MSG_ACTIVATE, ACTIVATE_INACTIVE, static_cast<std::intptr_t>(window));
    windows.PostWindowMessage(window, MSG_CLOSE, 0, 0);
}

void CloseTaskWindow(WindowSystem& windows, WindowId window)
{
    CloseTaskWindow(windows, window, ReadClass(windows, window));
}

void CloseAllTasks(WindowSystem& windows, bool keepFirst)
{
    const std::vector<TaskRecord> tasks = BuildTaskList(windows);
    if (tasks.empty()) {
        BringTodayForward(windows);
        return;
    }
    const std::vector<ExceptionRecord> exceptions = LoadExceptionList(windows);
    for (std::size_t i = keepFirst ? 1 : 0; i < tasks.size(); ++i) {
        if (!IsProtected(tasks[i].title, exceptions))
            CloseTaskWindow(windows, tasks[i].window, tasks[i].className);
    }
    if (keepFirst)
        BringTaskForward(windows, tasks.front().window);
    else
        BringTodayForward(windows);
}

void CloseForegroundTask(WindowSystem& windows)
{
    const std::vector<ExceptionRecord> exceptions = LoadExceptionList(windows);
    const WindowId foreground = windows.GetForegroundWindow();
    if (IsShellWindow(windows, foreground))
        return;
    const std::wstring title = ReadTitle(windows, foreground);
    const bool minimise = std::any_of(exceptions.begin(), exceptions.end(),
                                      [&](const ExceptionRecord& e) { return e.title == title && e.minimise; });
    if (minimise)
        windows.MinimizeWindow(foreground);
    else
        CloseTaskWindow(windows, foreground);
}

void MinimizeForegroundWindow(WindowSystem& windows)
{
    const WindowId foreground = windows.GetForegroundWindow();
    if (!IsShellWindow(windows, foreground))
        windows.MinimizeWindow(foreground);
}
