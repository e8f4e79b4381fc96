// "FD Option": edits the task switcher's exception list and settings. It lives
// in the task switcher's folder and keeps "Except.data" there.
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>

#include "base/win32/Handles.h"
#include "fdoption/win32/OptionsIds.h"
#include "fdoption/win32/OptionsWindow.h"
#include "kit/core/RegistryStore.h"
#include "kit/win32/Framework.h"
#include "kit/win32/Win32Registry.h"

namespace {

// How long a second start waits for the first copy's window, which may still be on its way.
constexpr DWORD READY_WAIT_MS = 5000;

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
        // One editor at a time, decided by the system in one step: of copies
        // started together exactly one creates the mutex.
        m_running.Reset(CreateMutexW(nullptr, FALSE, OPTIONS_INSTANCE_MUTEX));
        const bool another = GetLastError() == ERROR_ALREADY_EXISTS;
        m_ready.Reset(CreateEventW(nullptr, TRUE, FALSE, OPTIONS_READY_EVENT));
        if (!m_running || another) {
            HandOverToRunningCopy();
            return FALSE;
        }
        // A copy that ended may have left it set, if a later start still held it.
        ResetEvent(m_ready);

        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        m_window = std::make_unique<COptionsWindow>(m_store, ExceptFilePath());
        if (!m_window->Create(m_nCmdShow)) {
            m_exitCode = 1;
            return FALSE;
        }
        m_pMainWnd = m_window.get();
        SetEvent(m_ready);
        return TRUE;
    }

private:
    // The running copy takes the title from "Task Ignore" and comes forward.
    void HandOverToRunningCopy()
    {
        if (m_ready)
            WaitForSingleObject(m_ready, READY_WAIT_MS);
        if (HWND running = FindWindowW(OPTIONS_WINDOW_CLASS, nullptr)) {
            PostMessageW(running, WM_OPTIONS_TAKE_TASK, 0, 0);
            // A question it has open comes forward, rather than the window it disables.
            SetForegroundWindow(GetLastActivePopup(running));
        }
    }

    CRegistryStore m_store{Win32Registry()};
    KernelHandle m_running;
    KernelHandle m_ready;
    std::unique_ptr<COptionsWindow> m_window;
};

COptionsApp theApp;

}  // namespace
