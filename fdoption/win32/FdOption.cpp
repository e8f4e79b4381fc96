// "FD Option": edits the task switcher's exception list and settings. It lives
// in the task switcher's folder and keeps "Except.data" there.
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>

#include "fdoption/win32/OptionsIds.h"
#include "fdoption/win32/OptionsWindow.h"
#include "kit/core/RegistryStore.h"
#include "kit/win32/Framework.h"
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

class COptionsApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        // One editor at a time: a second start hands the title over to the first.
        if (HWND running = FindWindowW(OPTIONS_WINDOW_CLASS, nullptr)) {
            PostMessageW(running, WM_OPTIONS_TAKE_TASK, 0, 0);
            SetForegroundWindow(running);
            return FALSE;
        }

        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        m_window = std::make_unique<COptionsWindow>(m_store, ExceptFilePath());
        if (!m_window->Create(m_nCmdShow)) {
            m_exitCode = 1;
            return FALSE;
        }
        m_pMainWnd = m_window.get();
        return TRUE;
    }

private:
    CRegistryStore m_store{Win32Registry()};
    std::unique_ptr<COptionsWindow> m_window;
};

COptionsApp theApp;

}  // namespace
