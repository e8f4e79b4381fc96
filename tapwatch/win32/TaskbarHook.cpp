// The hook DLL. Loaded into the taskbar's process by Tapwatch's WH_CALLWNDPROC
// hook, it subclasses the taskbar from inside that process, so the subclass
// procedure, the hold timer and the start of the task switcher all run on the
// taskbar's own thread.
#include <windows.h>
#include <shellapi.h>

#include <optional>

#include "base/win32/Handles.h"
#include "base/win32/RectConvert.h"
#include "tapwatch/core/GestureMachine.h"
#include "tapwatch/win32/HookChannel.h"
#include "tapwatch/win32/HookRegistry.h"

namespace {

constexpr int TITLE_CHARS = 64;
// Beside the hold timer on the taskbar, while the stylus is down in the corner.
constexpr UINT_PTR RELEASE_WATCH_TIMER_ID = HOLD_TIMER_ID + 1;
constexpr UINT RELEASE_WATCH_MS = 50;

HINSTANCE g_instance = nullptr;
// The taskbar's procedure before ours; set while ours is in the taskbar's chain.
WNDPROC g_previousProc = nullptr;
wchar_t g_switcherPath[SWITCHER_PATH_CAPACITY] = L"";
int g_scale = 1;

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
std::optional<GestureMachine> g_machine;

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

    void Start(HWND taskbar, DWORD processId)
    {
        if (m_process && processId == m_processId)
            return;
        Stop();
        m_taskbar = taskbar;
        m_processId = processId;
        m_process.Reset(::OpenProcess(SYNCHRONIZE, FALSE, processId));
        if (m_process && !::RegisterWaitForSingleObject(&m_wait, m_process, &OwnerWatch::Ended, this, INFINITE,
                                                         WT_EXECUTEONLYONCE))
            m_wait = nullptr;
    }

    void Stop()
    {
        if (m_wait)
            ::UnregisterWaitEx(m_wait, INVALID_HANDLE_VALUE); // returns once a running callback is done
        m_wait = nullptr;
        m_process.Reset();
        m_processId = 0;
    }

    DWORD ProcessId() const { return m_processId; }

    // A process that could not be watched counts as ended: nothing shows it runs.
    bool HasEnded() const { return !m_process || ::WaitForSingleObject(m_process, 0) == WAIT_OBJECT_0; }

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

bool StylusDown()
{
    // The asynchronous state is that of the physical button.
    const int button = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (::GetAsyncKeyState(button) & 0x8000) != 0;
}

LRESULT Carry(const HookResponse& response, WNDPROC previous, HWND hwnd, UINT msg, WPARAM wParam,
              LPARAM lParam)
{
    if (response.holdTimer == HoldTimerChange::Start)
        ::SetTimer(hwnd, HOLD_TIMER_ID, HOLD_TIMER_MS, HoldTimerProc);
    else if (response.holdTimer == HoldTimerChange::Stop)
        ::KillTimer(hwnd, HOLD_TIMER_ID);
    if (g_machine && g_machine->Pressed())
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
    if (timerId != HOLD_TIMER_ID || !g_machine)
        return;
    Carry(g_machine->OnHoldTimer(), nullptr, hwnd, WM_TIMER, 0, 0);
}

// A window that takes the foreground while the stylus is down (the task
// switcher opened by a hold) also takes the release, whoever holds the
// capture. A stylus found lifted with no release seen is released here, where
// it is, and the taskbar gets that release as if it had kept the stylus.
VOID CALLBACK ReleaseWatchProc(HWND hwnd, UINT, UINT_PTR timerId, DWORD)
{
    if (timerId != RELEASE_WATCH_TIMER_ID)
        return;
    if (!g_machine || !g_machine->Pressed()) {
        ::KillTimer(hwnd, RELEASE_WATCH_TIMER_ID);
        return;
    }
    MSG pending;
    if (StylusDown() || ::PeekMessageW(&pending, hwnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE))
        return;
    POINT at{};
    ::GetCursorPos(&at);
    ::ScreenToClient(hwnd, &at);
    Carry(g_machine->OnButtonUp(ToPoint(at)), g_previousProc, hwnd, WM_LBUTTONUP, 0,
          MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}

// A control message this copy does not act on goes on down the chain, where
// a copy of the DLL from another folder may sit.
LRESULT OnControl(WNDPROC previous, HWND hwnd, UINT msg, WPARAM command, LPARAM lParam)
{
    switch (command) {
    case HOOK_OWNER_ENDED:
        if (g_machine && static_cast<DWORD>(lParam) == g_owner.ProcessId()) {
            Detach(hwnd);
            return 0;
        }
        break;
    case HOOK_RELEASE_ORPHAN:
        if (g_machine && g_owner.HasEnded())
            Detach(hwnd);
        break;
    default:
        return 0; // Tapwatch's commands ran in its hook before the message got here
    }
    return ::CallWindowProcW(previous, hwnd, msg, command, lParam);
}

LRESULT CALLBACK TaskbarSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC previous = g_previousProc;
    if (!previous)
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == ControlMessage())
        return OnControl(previous, hwnd, msg, wParam, lParam);
    if (!g_machine)
        return ::CallWindowProcW(previous, hwnd, msg, wParam, lParam);

    const Point point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: // the taskbar's class has CS_DBLCLKS: a quick second press comes as this
        return Carry(g_machine->OnButtonDown(point), previous, hwnd, msg, wParam, lParam);
    case WM_LBUTTONUP:
        return Carry(g_machine->OnButtonUp(point), previous, hwnd, msg, wParam, lParam);
    case WM_SETTINGCHANGE:
        return Carry(g_machine->OnSettingChange(static_cast<std::uint32_t>(wParam), ::GetSystemMetrics(SM_CXSCREEN)),
                     previous, hwnd, msg, wParam, lParam);
    case WM_DISPLAYCHANGE:
        return Carry(g_machine->OnDisplayChange(LOWORD(lParam)), previous, hwnd, msg, wParam, lParam);
    default:
        return ::CallWindowProcW(previous, hwnd, msg, wParam, lParam);
    }
}

class SharedView {
public:
    SharedView()
    {
        m_mapping = ::OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, HOOK_SHARED_NAME);
        if (m_mapping)
            m_view = static_cast<HookShared*>(
                ::MapViewOfFile(m_mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(HookShared)));
    }
    ~SharedView()
    {
        if (m_view)
            ::UnmapViewOfFile(m_view);
        if (m_mapping)
            ::CloseHandle(m_mapping);
    }
    SharedView(const SharedView&) = delete;
    SharedView& operator=(const SharedView&) = delete;
    HookShared* operator->() const { return m_view; }
    explicit operator bool() const { return m_view != nullptr; }

private:
    HANDLE m_mapping = nullptr;
    HookShared* m_view = nullptr;
};

// Tells Tapwatch whether this copy now holds the taskbar.
void ReportPreviousProc(SharedView& shared)
{
    if (shared)
        shared->previousProc = g_machine ? reinterpret_cast<std::uint64_t>(g_previousProc) : 0;
}

bool HeldByAnotherCopy(HWND taskbar)
{
    const HANDLE holder = ::GetPropW(taskbar, HOOK_HOLDER_PROPERTY);
    return holder != nullptr && holder != static_cast<HANDLE>(g_instance);
}

void Attach(HWND taskbar)
{
    SharedView shared;
    if (!shared)
        return; // no Tapwatch to serve
    // The mapping is Tapwatch's: take nothing from it unterminated.
    for (std::size_t i = 0; i < SWITCHER_PATH_CAPACITY; ++i) {
        g_switcherPath[i] = shared->switcherPath[i];
        if (g_switcherPath[i] == L'\0')
            break;
    }
    g_switcherPath[SWITCHER_PATH_CAPACITY - 1] = L'\0';
    g_scale = shared->scale == 2 ? 2 : 1;

    // A copy from another folder gives the taskbar up only when its Tapwatch
    // has ended; while that one runs, a second subclass is never stacked.
    if (HeldByAnotherCopy(taskbar)) {
        ::SendMessageW(taskbar, ControlMessage(), HOOK_RELEASE_ORPHAN, 0);
        if (HeldByAnotherCopy(taskbar)) {
            ReportPreviousProc(shared);
            return;
        }
    }

    g_owner.Start(taskbar, shared->ownerProcessId);
    if (!g_previousProc) {
        // The subclass outlives the hook that brought the DLL here, so the DLL
        // stays loaded for the rest of the taskbar's process.
        HMODULE pinned = nullptr;
        ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                             reinterpret_cast<LPCWSTR>(&TaskbarSubclassProc), &pinned);
        g_previousProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(taskbar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TaskbarSubclassProc)));
    }
    ::KillTimer(taskbar, HOLD_TIMER_ID);
    ::KillTimer(taskbar, RELEASE_WATCH_TIMER_ID);
    g_machine.emplace(g_host, g_scale, ::GetSystemMetrics(SM_CXSCREEN));
    ::SetPropW(taskbar, HOOK_HOLDER_PROPERTY, static_cast<HANDLE>(g_instance));
    ReportPreviousProc(shared);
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
    }
    if (::GetPropW(taskbar, HOOK_HOLDER_PROPERTY) == static_cast<HANDLE>(g_instance))
        ::RemovePropW(taskbar, HOOK_HOLDER_PROPERTY);
}

void RunCommand(HWND taskbar, WPARAM command)
{
    switch (command) {
    case HOOK_ATTACH:
        Attach(taskbar);
        break;
    case HOOK_REHOOK:
        // Setting the same procedure again cannot stack a second subclass.
        if (g_machine)
            ::SetWindowLongPtrW(taskbar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TaskbarSubclassProc));
        else
            Attach(taskbar);
        break;
    case HOOK_DETACH: {
        Detach(taskbar);
        SharedView shared;
        ReportPreviousProc(shared);
        break;
    }
    }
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
            RunCommand(call->hwnd, call->wParam);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_instance = instance;
        ::DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
