// The actions behind the panel's buttons, rows and icons. Nearly every one ends
// the panel: by posting WM_CLOSE, or by bringing another window forward, which
// the panel answers by closing itself.
#include <memory>

#include "base/win32/Handles.h"
#include "flipdeck/win32/MainFrame.h"
#include "kit/core/DeviceProfile.h"
#include "kit/win32/KitGlobals.h"
#include "kit/win32/SkinMessageBox.h"
#include "platform/aygshell/aygshell.h"

namespace {

// LaunchProgram adds ".exe" to names without an extension, so this one starts "FD Option.exe"
// while "Snapframe.exe" stays as it is.
const wchar_t OPTIONS_PROGRAM[] = L"FD Option";
const wchar_t CAPTURE_PROGRAM[] = L"Snapframe.exe";
const wchar_t MONITOR_PROGRAM[] = L"Gaugewell";
const wchar_t TASK_IGNORE_VALUE[] = L"Task Ignore";
const wchar_t SOFT_RESET_QUESTION[] =
    L"All unsaved data will lost. Do you really want to soft reset your Pocket PC?";
const wchar_t SOFT_RESET_CAPTION[] = L"Flipdeck";

// RunAction passes an action's index straight through as one of these values, so their order
// decides which command runs.
enum SystemCommand { COMMAND_POWER = 0, COMMAND_SOFT_RESET, COMMAND_SCREEN_CAPTURE, COMMAND_PROCESS_MONITOR };

// One box for the whole run, made on first use.
std::unique_ptr<CSkinMessageBox>& SharedMessageBox()
{
    // Returned by reference, so ShowMessage can fill the pointer and ReleaseSharedMessageBox can
    // empty it.
    static std::unique_ptr<CSkinMessageBox> box;
    return box;
}

// Windows CE completes a bare program name to its executable; the desktop does not.
std::wstring WithExecutableExtension(const std::wstring& name)
{
    const size_t lastSeparator = name.find_last_of(L"\\/");
    const size_t lastDot = name.find_last_of(L'.');
    // Only a dot after the last separator counts: in "C:\a.b\Gaugewell" the dot at 4 precedes the
    // separator at 6, so ".exe" is still added.
    const bool hasExtension =
        lastDot != std::wstring::npos && (lastSeparator == std::wstring::npos || lastDot > lastSeparator);
    return hasExtension ? name : name + L".exe";
}

}  // namespace

void ReleaseSharedMessageBox()
{
    SharedMessageBox().reset();
}

void CMainFrame::RunAction(const PanelAction& action)
{
    switch (action.kind) {
    case PanelActionKind::MinimizeActiveTask: MinimizeActiveTask(); break;
    case PanelActionKind::CloseAllTasks: CloseAllTasks(false); break;
    case PanelActionKind::CloseAllButActive: CloseAllTasks(true); break;
    case PanelActionKind::CloseFirstTask: CloseFirstTask(); break;
    case PanelActionKind::CloseTaskAt: CloseTaskAt(action.index); break;
    case PanelActionKind::ActivateRow: ActivateRow(action.index); break;
    case PanelActionKind::OpenOptions: OpenOptions(); break;
    case PanelActionKind::RunSystemCommand: RunSystemCommand(action.index); break;
    }
}

void CMainFrame::ActivateRow(int row)
{
    // m_layout.today is 1 while the Today row is on top: row 3 is then task 2, and row 0 gives -1
    // and is handled apart.
    const int task = row - m_layout.today;
    WindowId target = 0;
    if (m_layout.today == 1 && row == 0)
        target = m_windows->FindTodayWindow();
    else if (task >= 0 && task < static_cast<int>(m_taskEntries.size()))
        target = m_taskEntries[task].window;
    // A row without a window leaves the panel open.
    if (!target)
        return;
    BringTaskForward(*m_windows, target);
    PostClose();
}

void CMainFrame::CloseTaskAt(int task)
{
    // A bad index skips only the closing; the panel still ends. CloseFirstTask relies on this when
    // the list is empty.
    if (task >= 0 && task < static_cast<int>(m_taskEntries.size()))
        CloseTaskWindow(*m_windows, m_taskEntries[task].window);
    PostClose();
}

void CMainFrame::CloseFirstTask()
{
    CloseTaskAt(0);
}

void CMainFrame::MinimizeActiveTask()
{
    if (!m_taskEntries.empty()) {
        const WindowId first = m_taskEntries[0].window;
        // The list runs front to back, so entry 0 is the frontmost task. It is only told that it
        // is inactive; what takes it out of the way is the next window coming forward.
        m_windows->PostWindowMessage(first, MSG_ACTIVATE, ACTIVATE_INACTIVE, static_cast<std::intptr_t>(first));
        // With a single task the Today screen comes forward instead; if there is none either, the
        // panel just closes.
        const WindowId next = m_taskEntries.size() > 1 ? m_taskEntries[1].window : m_windows->FindTodayWindow();
        if (next)
            BringTaskForward(*m_windows, next);
    }
    PostClose();
}

void CMainFrame::CloseAllTasks(bool keepFirst)
{
    // The panel closes when the foreground changes.
    ::CloseAllTasks(*m_windows, keepFirst);
}

void CMainFrame::OpenOptions()
{
    // Losing the foreground to the started program then runs OnActivate's closing branch, which
    // also brings back the shell's bars.
    m_closeOnDeactivate = true;
    LaunchProgram(OPTIONS_PROGRAM);
    PostClose();
}

void CMainFrame::AddToException()
{
    // Keeps OnActivate from closing the panel when the started program takes the foreground; the
    // PostClose at the end does it.
    m_closeOnDeactivate = false;
    const int task = m_input.PressedRow() - m_layout.today;
    // The Today row gives -1 here: nothing is written, but the options program still starts.
    if (task >= 0 && task < static_cast<int>(m_taskEntries.size()))
        g_registryStore.WriteString(m_taskEntries[task].title, TASK_IGNORE_VALUE);
    LaunchProgram(OPTIONS_PROGRAM);
    PostClose();
}

void CMainFrame::RunSystemCommand(int command)
{
    switch (command) {
    case COMMAND_POWER:
        // No PostClose here: the panel stays open across the suspend request.
        PlatformRequestSuspend();
        break;
    case COMMAND_SOFT_RESET: {
        m_closeOnDeactivate = false;
        // The inner block ends the nested loop before the answer is acted on. Anything but IDYES
        // only closes the panel.
        int answer = IDNO;
        {
            // The panel takes no input and stays while the question is open.
            NestedLoop loop(*this);
            // While this is set, OnActivate, taps, keys and the hold timer return early, so the
            // box taking the activation does not close the panel.
            m_questionOpen = true;
            answer = ShowMessage(SOFT_RESET_QUESTION, SOFT_RESET_CAPTION, MB_YESNO);
            m_questionOpen = false;
        }
        if (answer == IDYES)
            PlatformRequestRestart();
        PostClose();
        break;
    }
    case COMMAND_SCREEN_CAPTURE:
        m_closeOnDeactivate = false;
        LaunchProgram(CAPTURE_PROGRAM);
        PostClose();
        break;
    case COMMAND_PROCESS_MONITOR:
        m_closeOnDeactivate = false;
        LaunchProgram(MONITOR_PROGRAM);
        PostClose();
        break;
    default:
        break;
    }
}

void CMainFrame::LaunchProgram(const std::wstring& name)
{
    std::wstring path;
    // Without a folder the bare name is used, which CreateProcessW looks up in the current
    // directory only, as an application name is not searched for along the path.
    if (!GetProgramFolder(path))
        path.clear();
    path = WithExecutableExtension(path + name);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                         &startup, &process)) {
        // Both handles are owned here only to be closed; the program runs on without them. A
        // failed start is silent.
        KernelHandle thread(process.hThread);
        KernelHandle handle(process.hProcess);
    }
}

int CMainFrame::ShowMessage(const std::wstring& text, const std::wstring& caption, UINT type)
{
    std::unique_ptr<CSkinMessageBox>& box = SharedMessageBox();
    if (!box)
        box = std::make_unique<CSkinMessageBox>();
    const int result = box->Show(text, caption, type, FALSE, FALSE);
    if (result != MSGBOX_RESULT_NO_SKIN)
        return result;
    // Owned by the panel, like the skinned box, so the panel is disabled while it asks.
    const CWinApp* app = AfxGetApp();
    // Without a main window the owner is null and the system box stands alone.
    const HWND owner = app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}
