// The hook DLL. Loaded into the taskbar's process by Tapwatch's WH_CALLWNDPROC
// hook, it subclasses the taskbar from inside that process, so the subclass
// procedure, the hold timer and the start of the task switcher all run on the
// taskbar's own thread.
#include <windows.h>
#include <shellapi.h>

#include <optional>

#include "tapwatch/core/GestureMachine.h"
#include "tapwatch/win32/HookChannel.h"
#include "tapwatch/win32/HookRegistry.h"

namespace {

constexpr int TITLE_CHARS = 64;

HINSTANCE g_instance = nullptr;
WNDPROC g_previousProc = nullptr; // the taskbar's procedure before ours, 0 while not hooked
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
        if (front != nullptr && front == ::FindWindowW(L"DesktopExplorerWindow", nullptr)) {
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
std::optional<GestureMachine> g_machine;

UINT ControlMessage()
{
    static const UINT message = ::RegisterWindowMessageW(HOOK_CONTROL_MESSAGE);
    return message;
}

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

LRESULT Carry(const HookResponse& response, WNDPROC previous, HWND hwnd, UINT msg, WPARAM wParam,
              LPARAM lParam)
{
    if (response.holdTimer == HoldTimerChange::Start)
        ::SetTimer(hwnd, HOLD_TIMER_ID, HOLD_TIMER_MS, HoldTimerProc);
    else if (response.holdTimer == HoldTimerChange::Stop)
        ::KillTimer(hwnd, HOLD_TIMER_ID);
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

LRESULT CALLBACK TaskbarSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC previous = g_previousProc;
    if (msg == ControlMessage())
        return 0; // ours alone; the taskbar never sees it
    if (!previous)
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    if (!g_machine)
        return ::CallWindowProcW(previous, hwnd, msg, wParam, lParam);

    const Point point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (msg) {
    case WM_LBUTTONDOWN:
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

void ReportPreviousProc(SharedView& shared)
{
    if (shared)
        shared->previousProc = reinterpret_cast<std::uint64_t>(g_previousProc);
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

    if (!g_previousProc) {
        // The subclass outlives the hook that brought the DLL here, so the DLL
        // stays loaded for the rest of the taskbar's process.
        HMODULE pinned = nullptr;
        ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                             reinterpret_cast<LPCWSTR>(&TaskbarSubclassProc), &pinned);
        g_machine.emplace(g_host, g_scale, ::GetSystemMetrics(SM_CXSCREEN));
        g_previousProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(taskbar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TaskbarSubclassProc)));
    }
    ReportPreviousProc(shared);
}

void Detach(HWND taskbar)
{
    if (g_previousProc) {
        ::KillTimer(taskbar, HOLD_TIMER_ID);
        ::SetWindowLongPtrW(taskbar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousProc));
        g_previousProc = nullptr;
    }
    SharedView shared;
    ReportPreviousProc(shared);
}

void RunCommand(HWND taskbar, WPARAM command)
{
    switch (command) {
    case HOOK_ATTACH:
        Attach(taskbar);
        break;
    case HOOK_REHOOK:
        // Setting the same procedure again cannot stack a second subclass.
        if (g_previousProc)
            ::SetWindowLongPtrW(taskbar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TaskbarSubclassProc));
        else
            Attach(taskbar);
        break;
    case HOOK_DETACH:
        Detach(taskbar);
        break;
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
