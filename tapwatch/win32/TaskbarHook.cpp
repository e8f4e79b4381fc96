// The hook DLL. Loaded into the taskbar's process by Tapwatch's WH_CALLWNDPROC
// hook, it subclasses the taskbar from inside that process, so the subclass
// procedure, the hold timer and the start of the task switcher all run on the
// taskbar's own thread.
#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "base/ScreenScale.h"
#include "base/win32/Handles.h"
#include "base/win32/RectConvert.h"
#include "tapwatch/core/GestureMachine.h"
#include "tapwatch/core/SwitcherPath.h"
#include "tapwatch/win32/HookChannel.h"
#include "tapwatch/win32/HookRegistry.h"
#include "tapwatch/win32/ModuleFileName.h"

namespace {

constexpr int TITLE_CHARS = 64;

HINSTANCE g_instance = nullptr;
// The taskbar window whose chain holds our procedure, and the procedure before
// ours; both set while ours is in that chain.
HWND g_taskbar = nullptr;
WNDPROC g_previousProc = nullptr;
// This DLL's folder + "\Flipdeck.Exe"; empty when it does not fit.
wchar_t g_switcherPath[SWITCHER_PATH_CAPACITY] = L"";

class TaskbarHost : public IGestureHost {
public:
    bool ReadActionCode(const wchar_t* valueName, std::uint32_t& code) override
    {
        DWORD value = 0;
        if (!ReadFlipdeckDword(valueName, value))
            return false;
        code = value;
        return true;
    }

    void WriteActionCode(const wchar_t* valueName, std::uint32_t code) override
    {
        WriteFlipdeckDword(valueName, code);
    }

    ForegroundInfo Foreground() override
    {
        ForegroundInfo info;
        HWND front = ::GetForegroundWindow();
        if (front != nullptr && front == ::FindWindowW(TODAY_CLASS, nullptr)) {
            info.isToday = true;
            return info;
        }
        wchar_t text[TITLE_CHARS] = L"";
        ::GetWindowTextW(front, text, TITLE_CHARS);
        info.title = text;
        wchar_t cls[TITLE_CHARS] = L"";
        ::GetClassNameW(front, cls, TITLE_CHARS);
        info.className = cls;
        return info;
    }
};

TaskbarHost g_host;
// Present while a Tapwatch owns the subclass: only then are gestures watched.
// Shared, so that a detach or attach delivered inside a call on the machine
// (any call that waits on another thread delivers sent messages) cannot
// destroy it under that call; the caller then sees it is no longer current.
std::shared_ptr<GestureMachine> g_machine;

UINT ControlMessage()
{
    static const UINT message = ::RegisterWindowMessageW(HOOK_CONTROL_MESSAGE);
    return message;
}

// Tapwatch's process, watched from a pool thread: when it ends, cleanly or by
// force, the taskbar's own thread is told to take the subclass away. Only that
// thread may change the subclass. It lives as long as the pinned DLL; nothing
// is undone at process exit, where waiting on the pool is not safe.
class OwnerWatch {
public:
    OwnerWatch() = default;
    OwnerWatch(const OwnerWatch&) = delete;
    OwnerWatch& operator=(const OwnerWatch&) = delete;

    // False, with the current watch kept, when the process cannot be watched
    // (it has gone, or was never there).
    bool Start(HWND taskbar, DWORD processId)
    {
        if (m_process && processId == m_processId && taskbar == m_taskbar)
            return true;
        KernelHandle process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
        if (!process || ::WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0)
            return false;
        Stop();
        m_taskbar = taskbar;
        m_processId = processId;
        m_process = std::move(process);
        if (!::RegisterWaitForSingleObject(&m_wait, m_process.Get(), &OwnerWatch::Ended, this, INFINITE,
                                           WT_EXECUTEONLYONCE)) {
            m_wait = nullptr;
            Stop();
            return false;
        }
        return true;
    }

    void Stop()
    {
        if (m_wait)
            ::UnregisterWaitEx(m_wait, INVALID_HANDLE_VALUE); // returns once a running callback is done
        m_wait = nullptr;
        m_process.Reset();
        m_processId = 0;
        m_taskbar = nullptr;
    }

    DWORD ProcessId() const { return m_processId; }

    // A process that is not watched counts as ended: nothing shows it runs.
    bool HasEnded() const { return !m_process || ::WaitForSingleObject(m_process.Get(), 0) == WAIT_OBJECT_0; }

private:
    static VOID CALLBACK Ended(PVOID context, BOOLEAN)
    {
        const auto* self = static_cast<const OwnerWatch*>(context);
        ::PostMessageW(self->m_taskbar, ControlMessage(), HOOK_OWNER_ENDED, static_cast<LPARAM>(self->m_processId));
    }

    HWND m_taskbar = nullptr;
    DWORD m_processId = 0;
    KernelHandle m_process;
    HANDLE m_wait = nullptr;
};

OwnerWatch g_owner;

void Detach(HWND taskbar);

LRESULT CALLBACK TaskbarSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The task switcher beside this DLL, wherever the DLL was loaded from: no
// other program can point the taskbar's process at another file.
void ComputeSwitcherPath()
{
    const std::optional<std::wstring_view> module = ReadModuleFileName(g_instance);
    if (!module) {
        g_switcherPath[0] = L'\0'; // cut short: no usable folder
        return;
    }
    BuildSwitcherPath(!module->empty(), *module, g_switcherPath, SWITCHER_PATH_CAPACITY);
}

// Starts the task switcher and forgets it; a failed start stays silent.
void StartTaskSwitcher(SwitcherArgument argument)
{
    if (g_switcherPath[0] == L'\0')
        return; // the folder was too long for the path: nothing to start
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpFile = g_switcherPath;
    info.lpParameters = ArgumentText(argument);
    info.hInstApp = g_instance;
    // The task switcher shows its own window as it likes; a desktop system
    // would apply SW_HIDE to its first window.
    info.nShow = SW_SHOWNORMAL;
    if (::ShellExecuteExW(&info) && info.hProcess)
        ::CloseHandle(info.hProcess);
}

VOID CALLBACK HoldTimerProc(HWND hwnd, UINT msg, UINT_PTR timerId, DWORD time);
VOID CALLBACK ReleaseWatchProc(HWND hwnd, UINT msg, UINT_PTR timerId, DWORD time);

int StylusButton() { return ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON; }

// The asynchronous state is that of the physical button.
bool StylusDown() { return (::GetAsyncKeyState(StylusButton()) & 0x8000) != 0; }

// A press taken from input leaves the button down in this thread's input
// state; a posted one finds it down nowhere.
PressSource SourceOfPress()
{
    const bool down = (::GetKeyState(StylusButton()) & 0x8000) != 0 || StylusDown();
    return down ? PressSource::Input : PressSource::Posted;
}

// Carries out the machine's answer. A machine that is no longer the current
// one was detached or replaced during the call: its answer is dropped, and
// the message goes on to the taskbar as if no gesture were watched.
LRESULT Carry(const std::shared_ptr<GestureMachine>& machine, HookResponse response, WNDPROC previous, HWND hwnd,
              UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (machine != g_machine) {
        response = HookResponse{};
        response.passOn = true;
    }
    if (response.holdTimer == HoldTimerChange::Start)
        ::SetTimer(hwnd, HOLD_TIMER_ID, HOLD_TIMER_MS, HoldTimerProc);
    else if (response.holdTimer == HoldTimerChange::Stop)
        ::KillTimer(hwnd, HOLD_TIMER_ID);
    if (g_machine && g_machine->WatchesRelease())
        ::SetTimer(hwnd, RELEASE_WATCH_TIMER_ID, RELEASE_WATCH_MS, ReleaseWatchProc);
    else
        ::KillTimer(hwnd, RELEASE_WATCH_TIMER_ID);
    if (response.postReleaseAtOrigin)
        ::PostMessageW(hwnd, WM_LBUTTONUP, 0, 0);
    if (response.startSwitcher)
        StartTaskSwitcher(response.argument);
    if (response.passOn && previous)
        return ::CallWindowProcW(previous, hwnd, msg, wParam, lParam);
    return 0;
}

VOID CALLBACK HoldTimerProc(HWND hwnd, UINT, UINT_PTR timerId, DWORD)
{
    const std::shared_ptr<GestureMachine> machine = g_machine;
    if (timerId != HOLD_TIMER_ID || !machine)
        return;
    Carry(machine, machine->OnHoldTimer(), nullptr, hwnd, WM_TIMER, 0, 0);
}

// A window that takes the foreground while the stylus is down (the task
// switcher opened by a hold) also takes the release, whoever holds the
// capture. A stylus found lifted with no release seen is released here, where
// it is, and the taskbar gets that release as if it had kept the stylus.
VOID CALLBACK ReleaseWatchProc(HWND hwnd, UINT, UINT_PTR timerId, DWORD)
{
    if (timerId != RELEASE_WATCH_TIMER_ID)
        return;
    const std::shared_ptr<GestureMachine> machine = g_machine;
    if (!machine || !machine->WatchesRelease()) {
        ::KillTimer(hwnd, RELEASE_WATCH_TIMER_ID);
        return;
    }
    if (StylusDown())
        return;
    MSG pending;
    const bool releaseQueued = ::PeekMessageW(&pending, hwnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE) != FALSE;
    // Peeking delivers messages sent from other threads: a detach or attach
    // may have run, and the press watched here is then no one's.
    if (releaseQueued || machine != g_machine || !machine->WatchesRelease())
        return;
    POINT at{};
    ::GetCursorPos(&at);
    ::ScreenToClient(hwnd, &at);
    const WNDPROC previous = g_previousProc;
    Carry(machine, machine->OnButtonUp(ToPoint(at)), previous, hwnd, WM_LBUTTONUP, 0,
          MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}

// Our subclass goes with its window; a taskbar made again by the same process
// is attached afresh, and the owner's end is then told to the new window.
void ForgetDestroyedTaskbar()
{
    g_owner.Stop();
    g_machine.reset();
    g_previousProc = nullptr;
    g_taskbar = nullptr;
}

LRESULT CALLBACK TaskbarSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC previous = g_previousProc;
    if (!previous)
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == ControlMessage()) {
        // Only the end of the watched process, not a message claiming it, lets go.
        if (wParam == HOOK_OWNER_ENDED && g_machine && static_cast<DWORD>(lParam) == g_owner.ProcessId() &&
            g_owner.HasEnded()) {
            Detach(hwnd);
            return 0;
        }
        if (wParam == HOOK_OWNER_ENDED) // perhaps for a copy of the DLL from another folder, further down
            return ::CallWindowProcW(previous, hwnd, msg, wParam, lParam);
        return 0; // Tapwatch's commands ran in its hook before the message got here
    }
    if (msg == WM_NCDESTROY && hwnd == g_taskbar) {
        const LRESULT result = ::CallWindowProcW(previous, hwnd, msg, wParam, lParam);
        ForgetDestroyedTaskbar();
        return result;
    }
    const std::shared_ptr<GestureMachine> machine = g_machine;
    if (!machine)
        return ::CallWindowProcW(previous, hwnd, msg, wParam, lParam);

    const Point point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: // the taskbar's class has CS_DBLCLKS: a quick second press comes as this
        return Carry(machine, machine->OnButtonDown(point, SourceOfPress()), previous, hwnd, msg, wParam, lParam);
    case WM_LBUTTONUP:
        return Carry(machine, machine->OnButtonUp(point), previous, hwnd, msg, wParam, lParam);
    case WM_SETTINGCHANGE:
        return Carry(machine,
                     machine->OnSettingChange(static_cast<std::uint32_t>(wParam), ::GetSystemMetrics(SM_CXSCREEN)),
                     previous, hwnd, msg, wParam, lParam);
    case WM_DISPLAYCHANGE:
        return Carry(machine, machine->OnDisplayChange(LOWORD(lParam)), previous, hwnd, msg, wParam, lParam);
    default:
        return ::CallWindowProcW(previous, hwnd, msg, wParam, lParam);
    }
}

// Another copy of this DLL, from another folder, that holds the taskbar. The
// marker only names the candidate: a value that is no such module, or a copy
// that has let go, does not keep this copy out.
bool HeldByAnotherCopy(HWND taskbar)
{
    const auto holder = static_cast<HMODULE>(::GetPropW(taskbar, HOOK_HOLDER_PROPERTY));
    if (holder == nullptr || holder == g_instance)
        return false;
    HMODULE module = nullptr;
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(holder), &module) ||
        module != holder)
        return false;
    const auto holds = reinterpret_cast<HoldsTaskbarProc>(
        reinterpret_cast<void*>(::GetProcAddress(module, HOOK_HOLDS_EXPORT)));
    return holds != nullptr && holds(taskbar) != FALSE;
}

bool Holds(HWND taskbar) { return g_machine && taskbar == g_taskbar; }

void Attach(HWND taskbar, DWORD ownerId)
{
    // Follow the window: the shell may have made its taskbar again.
    if (g_taskbar && g_taskbar != taskbar)
        Detach(g_taskbar);
    if (g_previousProc && g_taskbar != taskbar)
        return; // still in the old window's chain, under a later subclass
    // The Tapwatch served now keeps the taskbar until it ends.
    if (g_machine && (ownerId == g_owner.ProcessId() || !g_owner.HasEnded()))
        return;
    // A copy from another folder gives the taskbar up only when its Tapwatch
    // has ended; while that one runs, a second subclass is never stacked.
    if (HeldByAnotherCopy(taskbar))
        return;
    if (!g_owner.Start(taskbar, ownerId))
        return; // a Tapwatch that has already gone would never take the subclass away

    if (!g_previousProc) {
        // The subclass outlives the hook that brought the DLL here, so the DLL
        // stays loaded for the rest of the taskbar's process.
        HMODULE pinned = nullptr;
        ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                             reinterpret_cast<LPCWSTR>(&TaskbarSubclassProc), &pinned);
        g_previousProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(taskbar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TaskbarSubclassProc)));
        if (!g_previousProc) {
            g_owner.Stop();
            return;
        }
        g_taskbar = taskbar;
    }
    if (g_switcherPath[0] == L'\0')
        ComputeSwitcherPath();
    ::KillTimer(taskbar, HOLD_TIMER_ID);
    ::KillTimer(taskbar, RELEASE_WATCH_TIMER_ID);
    g_machine = std::make_shared<GestureMachine>(g_host, ScaleForScreenHeight(::GetSystemMetrics(SM_CYSCREEN)),
                                                 ::GetSystemMetrics(SM_CXSCREEN));
    ::SetPropW(taskbar, HOOK_HOLDER_PROPERTY, static_cast<HANDLE>(g_instance));
}

void Detach(HWND taskbar)
{
    g_owner.Stop();
    if (g_machine) {
        ::KillTimer(taskbar, HOLD_TIMER_ID);
        ::KillTimer(taskbar, RELEASE_WATCH_TIMER_ID);
        g_machine.reset();
    }
    // Under a later subclass, ours must stay in the chain, passing everything on.
    if (g_previousProc &&
        ::GetWindowLongPtrW(taskbar, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&TaskbarSubclassProc)) {
        ::SetWindowLongPtrW(taskbar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousProc));
        g_previousProc = nullptr;
        g_taskbar = nullptr;
    }
    if (::GetPropW(taskbar, HOOK_HOLDER_PROPERTY) == static_cast<HANDLE>(g_instance))
        ::RemovePropW(taskbar, HOOK_HOLDER_PROPERTY);
}

void RunCommand(HWND taskbar, WPARAM command, DWORD senderId)
{
    switch (command) {
    case HOOK_ATTACH:
        Attach(taskbar, senderId);
        break;
    case HOOK_REHOOK:
        // Setting the same procedure again cannot stack a second subclass.
        if (Holds(taskbar))
            ::SetWindowLongPtrW(taskbar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TaskbarSubclassProc));
        else
            Attach(taskbar, senderId);
        break;
    case HOOK_DETACH:
        if (senderId == g_owner.ProcessId())
            Detach(taskbar);
        break;
    default:
        return;
    }
    // The sender learns whether this copy holds the taskbar for it, and what it found there.
    const bool forSender = Holds(taskbar) && senderId == g_owner.ProcessId();
    ::ReplyMessage(forSender ? reinterpret_cast<LRESULT>(g_previousProc) : 0);
}

bool IsTaskbar(HWND hwnd)
{
    wchar_t cls[TITLE_CHARS] = L"";
    ::GetClassNameW(hwnd, cls, TITLE_CHARS);
    return ::lstrcmpW(cls, TASKBAR_CLASS) == 0;
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK TapwatchCallWndHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call->message == ControlMessage() && IsTaskbar(call->hwnd))
            RunCommand(call->hwnd, call->wParam, static_cast<DWORD>(call->lParam));
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Whether this copy holds the taskbar for a running Tapwatch. A copy whose
// Tapwatch has ended lets go here, before its owner-ended message arrives.
extern "C" __declspec(dllexport) BOOL WINAPI TapwatchHoldsTaskbar(HWND taskbar)
{
    if (!Holds(taskbar))
        return FALSE;
    if (!g_owner.HasEnded())
        return TRUE;
    Detach(taskbar);
    return FALSE;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_instance = instance;
        ::DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
