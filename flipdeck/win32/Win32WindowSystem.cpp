#include "flipdeck/win32/Win32WindowSystem.h"

#include <windows.h>

#include "base/ShellContract.h"
#include "base/win32/Handles.h"
#include "kit/win32/Framework.h"
#include "kit/win32/KitGlobals.h"

namespace {

// Room for 63 characters and the terminator, as the task records keep them.
constexpr int TEXT_BUFFER_UNITS = static_cast<int>(TASK_TEXT_CHARS) + 1;
constexpr DWORD MODULE_PATH_UNITS = static_cast<DWORD>(MODULE_PATH_CHARS) + 1;

HWND ToHandle(WindowId window) { return reinterpret_cast<HWND>(window); }
WindowId ToId(HWND window) { return reinterpret_cast<WindowId>(window); }

// DWMWA_CLOAKED: nonzero while the desktop keeps a window off the screen (another
// virtual desktop, a suspended app).
constexpr DWORD DWM_ATTRIBUTE_CLOAKED = 14;
using DwmGetWindowAttributeProc = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);

// Loaded on the first question, so a run that lists no window never loads it.
DwmGetWindowAttributeProc DwmWindowAttributeReader()
{
    static const DwmGetWindowAttributeProc reader = [] {
        HMODULE dwm = ::LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return dwm ? reinterpret_cast<DwmGetWindowAttributeProc>(
                         reinterpret_cast<void*>(::GetProcAddress(dwm, "DwmGetWindowAttribute")))
                   : nullptr;
    }();
    return reader;
}

BOOL CALLBACK VisitWindow(HWND window, LPARAM context)
{
    const auto& visit = *reinterpret_cast<const std::function<bool(WindowId)>*>(context);
    return visit(ToId(window)) ? TRUE : FALSE;
}

}  // namespace

void Win32WindowSystem::EnumTopLevelWindows(const std::function<bool(WindowId)>& visit)
{
    ::EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&visit));
}

WindowId Win32WindowSystem::OwnMainWindow()
{
    const CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd ? ToId(app->m_pMainWnd->m_hWnd) : 0;
}

bool Win32WindowSystem::IsWindow(WindowId window)
{
    return window != 0 && ::IsWindow(ToHandle(window));
}

bool Win32WindowSystem::IsWindowVisible(WindowId window)
{
    // The windows asked about are top-level: their parent, the desktop, is always
    // shown, so their own style answers in one question instead of a walk.
    return (::GetWindowLongW(ToHandle(window), GWL_STYLE) & WS_VISIBLE) != 0;
}

bool Win32WindowSystem::IsWindowCloaked(WindowId window)
{
    const DwmGetWindowAttributeProc reader = DwmWindowAttributeReader();
    DWORD cloaked = 0;
    return reader && SUCCEEDED(reader(ToHandle(window), DWM_ATTRIBUTE_CLOAKED, &cloaked, sizeof(cloaked))) &&
           cloaked != 0;
}

bool Win32WindowSystem::IsWindowMinimized(WindowId window)
{
    return ::IsIconic(ToHandle(window));
}

WindowId Win32WindowSystem::GetWindowOwner(WindowId window)
{
    return ToId(::GetWindow(ToHandle(window), GW_OWNER));
}

std::wstring Win32WindowSystem::GetWindowTitle(WindowId window)
{
    wchar_t text[TEXT_BUFFER_UNITS] = L"";
    const int length = ::GetWindowTextW(ToHandle(window), text, TEXT_BUFFER_UNITS);
    return std::wstring(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::wstring Win32WindowSystem::GetWindowClass(WindowId window)
{
    wchar_t name[TEXT_BUFFER_UNITS] = L"";
    const int length = ::GetClassNameW(ToHandle(window), name, TEXT_BUFFER_UNITS);
    return std::wstring(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::uint32_t Win32WindowSystem::GetWindowExStyle(WindowId window)
{
    return static_cast<std::uint32_t>(::GetWindowLongW(ToHandle(window), GWL_EXSTYLE));
}

ProcessId Win32WindowSystem::GetWindowProcessId(WindowId window)
{
    DWORD processId = 0;
    ::GetWindowThreadProcessId(ToHandle(window), &processId);
    return processId;
}

std::wstring Win32WindowSystem::GetProcessModulePath(ProcessId processId)
{
    // The least access that names the executable of another process.
    KernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process)
        return std::wstring();
    wchar_t path[MODULE_PATH_UNITS] = L"";
    DWORD length = MODULE_PATH_UNITS;
    if (!::QueryFullProcessImageNameW(process.Get(), 0, path, &length))
        return std::wstring();
    return std::wstring(path, length);
}

void Win32WindowSystem::PostWindowMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    ::PostMessageW(ToHandle(window), message, wParam, lParam);
}

void Win32WindowSystem::MinimizeWindow(WindowId window)
{
    if (window)
        ::ShowWindow(ToHandle(window), SW_MINIMIZE);
}

void Win32WindowSystem::RestoreWindow(WindowId window)
{
    // Asynchronous, so an application that hangs cannot hang the switcher.
    ::ShowWindowAsync(ToHandle(window), SW_RESTORE);
}

WindowId Win32WindowSystem::GetForegroundWindow()
{
    return ToId(::GetForegroundWindow());
}

void Win32WindowSystem::SetForegroundWindow(WindowId window)
{
    // The foreground alone can leave the window under others on a desktop; the
    // raise is asynchronous, like the restore, so a hung application cannot
    // hang the switcher.
    ::SetWindowPos(ToHandle(window), HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    ::SetForegroundWindow(ToHandle(window));
}

void Win32WindowSystem::SetFocus(WindowId window)
{
    ::SetFocus(ToHandle(window));
}

WindowId Win32WindowSystem::FindTodayWindow()
{
    return ToId(::FindWindowW(TODAY_CLASS, nullptr));
}

void Win32WindowSystem::SendMediaPlayerQuitKeys()
{
    // A synthesised Ctrl+Q reaches whatever window is in front on a desktop, not the
    // player being closed: media players get the posted close like every window.
}

std::wstring Win32WindowSystem::ProgramFolder()
{
    std::wstring folder;
    return GetProgramFolder(folder) ? folder : std::wstring();
}

bool Win32WindowSystem::FileHeldByAnother(const std::wstring& path)
{
    // Asked afresh: a file that opens now was let go meanwhile and is worth another try.
    KernelHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file)
        return true;
    const DWORD error = ::GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

void Win32WindowSystem::Pause(unsigned milliseconds)
{
    ::Sleep(milliseconds);
}

std::unique_ptr<WindowSystem> CreateWin32WindowSystem()
{
    return std::make_unique<Win32WindowSystem>();
}
