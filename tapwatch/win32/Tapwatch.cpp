// Tapwatch: a hidden window that keeps the taskbar subclassed. The subclass
// itself runs in the taskbar's process (TaskbarHook.cpp); this program puts it
// there, renews it every five seconds and takes it away on exit. Should this
// program end any other way, the subclass notices and goes by itself.
//
// "Tapwatch.exe -stop" ends the running copy as its Exit command does.
#include <windows.h>

#include "base/win32/Handles.h"
#include "tapwatch/core/CommandLine.h"
#include "tapwatch/core/SwitcherPath.h"
#include "tapwatch/win32/HookChannel.h"
#include "tapwatch/win32/HookRegistry.h"
#include "tapwatch/win32/ModuleFileName.h"

namespace {

constexpr int ICON_RESOURCE = 101;
constexpr int ACCELERATOR_RESOURCE = 3;
constexpr UINT IDM_EXIT = 40002;
constexpr UINT_PTR REHOOK_TIMER_ID = 10022;
constexpr UINT REHOOK_TIMER_MS = 5000;
constexpr UINT COMMAND_TIMEOUT_MS = 3000;
constexpr DWORD STOP_WAIT_MS = 5000;
constexpr DWORD STOP_POLL_MS = 20;

HINSTANCE g_instance = nullptr;
HWND g_hookWindow = nullptr;
HWND g_taskbar = nullptr;
bool g_taskbarFoundAtStart = false;
// The hook DLL beside this program, loaded by its full path.
HMODULE g_hookDll = nullptr;
// The DLL's last answer: the taskbar's procedure before the subclass, 0 while
// the DLL does not hold the taskbar.
DWORD_PTR g_previousProc = 0;
// The single-instance mutex, held from before the window is made until the
// taskbar has been given back: a copy started after that runs.
KernelHandle g_instanceMutex;

bool Hooked() { return g_previousProc != 0; }

// Runs a command on the taskbar's thread: the hook loads the DLL there for
// the time of one sent message, which also tells the DLL who its owner is.
void SendHookCommand(HookCommand command)
{
    if (!g_taskbar || !g_hookDll)
        return;
    FARPROC exported = ::GetProcAddress(g_hookDll, HOOK_PROC_EXPORT);
    auto proc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(exported));
    const DWORD thread = ::GetWindowThreadProcessId(g_taskbar, nullptr);
    if (!proc || !thread)
        return;
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, proc, g_hookDll, thread);
    if (!hook)
        return;
    DWORD_PTR previous = 0;
    if (!::SendMessageTimeoutW(g_taskbar, ::RegisterWindowMessageW(HOOK_CONTROL_MESSAGE), command,
                               static_cast<LPARAM>(::GetCurrentProcessId()), SMTO_ABORTIFHUNG, COMMAND_TIMEOUT_MS,
                               &previous))
        previous = 0;
    ::UnhookWindowsHookEx(hook);
    g_previousProc = previous;
}

void Hook()
{
    if (Hooked())
        return;
    g_taskbar = ::FindWindowW(TASKBAR_CLASS, nullptr);
    if (g_taskbar)
        SendHookCommand(HOOK_ATTACH);
}

// Writes the taskbar's procedure from before the hook, as the DLL reported it;
// a 64-bit procedure keeps its low half in the DWORD.
void RecordOldProc()
{
    WriteFlipdeckDword(L"OldProc", static_cast<DWORD>(g_previousProc));
}

VOID CALLBACK RehookTimerProc(HWND hwnd, UINT, UINT_PTR, DWORD)
{
    if (!g_taskbarFoundAtStart)
        return;
    g_hookWindow = hwnd;
    if (!::IsWindow(g_taskbar)) {
        // The shell was restarted: its new taskbar has never seen the hook,
        // and the old one took its subclass with it.
        g_previousProc = 0;
        Hook();
        if (Hooked())
            RecordOldProc();
        return;
    }
    // A copy of the hook from another folder may have held the taskbar until now.
    const bool wasHooked = Hooked();
    SendHookCommand(HOOK_REHOOK);
    if (Hooked() && !wasHooked)
        RecordOldProc();
}

LRESULT CALLBACK HookWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        g_hookWindow = hwnd;
        Hook();
        g_taskbarFoundAtStart = g_taskbar != nullptr;
        // Only the DLL can read another process's window procedure.
        RecordOldProc();
        ::SetTimer(hwnd, REHOOK_TIMER_ID, REHOOK_TIMER_MS, RehookTimerProc);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDM_EXIT) {
            ::DestroyWindow(hwnd);
            return 0;
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        ::BeginPaint(hwnd, &ps);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        if (Hooked())
            SendHookCommand(HOOK_DETACH);
        g_previousProc = 0;
        // The taskbar is free: a copy started from here on, even before this
        // process has ended, must not find the mutex and quit.
        g_instanceMutex.Reset();
        ::KillTimer(hwnd, REHOOK_TIMER_ID);
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The hook DLL beside this program; empty when the program's own path is
// not known in full. It is never looked for anywhere else.
std::wstring HookDllPath()
{
    const std::optional<std::wstring_view> module = ReadModuleFileName(nullptr);
    if (!module || module->empty())
        return {};
    return FileBesideModule(*module, HOOK_DLL_NAME);
}

// Sends the running copy its Exit command and waits until it has ended, so
// the taskbar is unhooked when this returns: 0 then, or when no copy runs;
// 1 when the running copy did not end in time.
int StopRunningCopy()
{
    HWND running = ::FindWindowW(HOOK_WINDOW_CLASS, nullptr);
    if (!running)
        return 0;
    DWORD processId = 0;
    ::GetWindowThreadProcessId(running, &processId);
    const KernelHandle process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
    ::PostMessageW(running, WM_COMMAND, IDM_EXIT, 0);
    bool ended = false;
    if (process) {
        ended = ::WaitForSingleObject(process.Get(), STOP_WAIT_MS) == WAIT_OBJECT_0;
    } else {
        // Its window goes only after the taskbar has been given back.
        for (DWORD waited = 0; !ended && waited < STOP_WAIT_MS; waited += STOP_POLL_MS) {
            ::Sleep(STOP_POLL_MS);
            ended = !::IsWindow(running);
        }
    }
    return ended ? 0 : 1;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    if (commandLine && IsStopRequest(commandLine))
        return StopRunningCopy();
    // Of copies started together, the one that creates the mutex runs. The
    // mutex alone decides: a running copy holds it as long as its window is
    // not being destroyed. Without a mutex at all, this copy runs.
    const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, HOOK_INSTANCE_MUTEX);
    const bool another = mutex != nullptr && ::GetLastError() == ERROR_ALREADY_EXISTS;
    g_instanceMutex.Reset(mutex);
    if (another)
        return 0;

    // Keeps the DLL's hook procedure at hand for SetWindowsHookEx.
    const std::wstring hookDll = HookDllPath();
    if (!hookDll.empty())
        g_hookDll = ::LoadLibraryW(hookDll.c_str());

    g_instance = instance;
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = HookWindowProc;
    wc.hInstance = instance;
    wc.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(ICON_RESOURCE));
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = HOOK_WINDOW_CLASS;
    ::RegisterClassW(&wc);

    // Created hidden: a visible window, even for a moment, would take the
    // foreground from the application that "-c" and "-m" act on.
    HWND hwnd = ::CreateWindowW(HOOK_WINDOW_CLASS, HOOK_WINDOW_CLASS, WS_OVERLAPPED, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!hwnd)
        return 0;
    ::ShowWindow(hwnd, SW_HIDE);
    ::UpdateWindow(hwnd);

    HACCEL accelerators = ::LoadAcceleratorsW(instance, MAKEINTRESOURCEW(ACCELERATOR_RESOURCE));
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!::TranslateAcceleratorW(g_hookWindow, accelerators, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}
