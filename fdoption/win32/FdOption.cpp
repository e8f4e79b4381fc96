// "FD Option": edits the task switcher's exception list and settings. It lives
// in the task switcher's folder and keeps "Except.data" there.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "fdoption/win32/OptionsIds.h"
#include "fdoption/win32/OptionsWindow.h"
#include "kit/core/RegistryStore.h"
#include "kit/win32/Win32Registry.h"

namespace {

std::wstring ExceptFilePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return L"Except.data";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"Except.data";
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int cmdShow)
{
    // One editor at a time: a second start hands the title over to the first.
    if (HWND running = FindWindowW(OPTIONS_WINDOW_CLASS, nullptr)) {
        PostMessageW(running, WM_OPTIONS_TAKE_TASK, 0, 0);
        SetForegroundWindow(running);
        return 0;
    }

    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    CRegistryStore store(Win32Registry());
    COptionsWindow window(instance, store, ExceptFilePath());
    if (!window.Create(cmdShow))
        return 1;

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window.Handle(), &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}
