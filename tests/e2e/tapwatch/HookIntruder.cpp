// Another program of the user that tries to steer Tapwatch's hook in the
// taskbar's process by what it can reach from outside:
//   hook_intruder mark             puts a marker of its own on the taskbar
//   hook_intruder steer PID PATH   writes PATH and its own id into the named
//                                  memory the hook once read at every attach,
//                                  then tells the hook that PID has ended
// The exit code is 0 when every step could be taken.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cwchar>
#include <string>

#include "tapwatch/win32/HookChannel.h"

namespace {

// The layout of that named memory: a path of 260 characters, the scale, the
// owner's process id, the taskbar's previous procedure.
struct SharedLayout {
    wchar_t switcherPath[260];
    std::int32_t scale;
    std::uint32_t ownerProcessId;
    std::uint64_t previousProc;
};

int Mark(HWND taskbar)
{
    // Our own module handle: in the taskbar's process that address is some
    // other module (or none), never a copy of the hook.
    return ::SetPropW(taskbar, HOOK_HOLDER_PROPERTY, ::GetModuleHandleW(nullptr)) ? 0 : 2;
}

int Steer(HWND taskbar, DWORD tapwatchId, const wchar_t* path)
{
    HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(SharedLayout),
                                          L"FDHook.Shared");
    auto* shared = mapping ? static_cast<SharedLayout*>(::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
    if (shared) {
        ::lstrcpynW(shared->switcherPath, path, 260);
        shared->ownerProcessId = ::GetCurrentProcessId();
        ::UnmapViewOfFile(shared);
    }
    if (mapping)
        ::CloseHandle(mapping);
    const BOOL posted = ::PostMessageW(taskbar, ::RegisterWindowMessageW(HOOK_CONTROL_MESSAGE), HOOK_OWNER_ENDED,
                                       static_cast<LPARAM>(tapwatchId));
    return shared && posted ? 0 : 2;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int count = 0;
    wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    HWND taskbar = ::FindWindowW(TASKBAR_CLASS, nullptr);
    if (!args || !taskbar)
        return 1;
    const std::wstring mode = count > 1 ? args[1] : L"";
    int code = 1;
    if (mode == L"mark")
        code = Mark(taskbar);
    else if (mode == L"steer" && count > 3)
        code = Steer(taskbar, static_cast<DWORD>(std::wcstoul(args[2], nullptr, 10)), args[3]);
    ::LocalFree(args);
    return code;
}
