#include "flipdeck/win32/FlipdeckApp.h"

#include <windows.h>
#include <mmsystem.h>
#include <imm.h>

#include <memory>

#include "base/ShellContract.h"
#include "flipdeck/core/Startup.h"
#include "flipdeck/core/TaskList.h"
#include "flipdeck/win32/MainFrame.h"
#include "flipdeck/win32/Win32WindowSystem.h"
#include "platform/aygshell/aygshell.h"

std::wstring g_strCommandLine;
bool g_bStartedOverApp = false;

namespace {

// Device files. A path starting with a backslash names the current drive, so on a
// desktop without these folders the steps that use them simply have no effect.
const wchar_t NOTES_SHORTCUT[] = L"\\Windows\\Start Menu\\Programs\\Notes.lnk";
const wchar_t RECORD_BUTTON_SHORTCUT[] = L"\\Windows\\AppButtons\\Record.lnk";
const wchar_t OPEN_SOUND[] = L"\\Windows\\menupop.wav";

constexpr UINT IDR_MAINFRAME = 128;

}  // namespace

CFlipdeckApp theApp;

void RewriteRecordButtonShortcut()
{
    CopyShortcutFirstWord(std::filesystem::path(NOTES_SHORTCUT), std::filesystem::path(RECORD_BUTTON_SHORTCUT));
}

BOOL CFlipdeckApp::InitInstance()
{
    RewriteRecordButtonShortcut();
    g_strCommandLine = m_cmdLine;
    g_bStartedOverApp = false;

    switch (ParseStartAction(g_strCommandLine)) {
    case StartAction::CloseForeground:
        CloseForegroundTask(*CreateWin32WindowSystem());
        return EndWithoutWindow();
    case StartAction::MinimizeForeground:
        MinimizeForegroundWindow(*CreateWin32WindowSystem());
        return EndWithoutWindow();
    case StartAction::OpenWindow:
        break;
    }
    return OpenPanel();
}

BOOL CFlipdeckApp::OpenPanel()
{
    // The panel takes no text: without an input method for this thread, no input
    // window is made beside the panel and its activation starts none.
    ::ImmDisableIME(0);
    const HWND foreground = ::GetForegroundWindow();
    if (foreground != ::FindWindowW(TODAY_CLASS, nullptr)) {
        g_bStartedOverApp = true;
        SHShellOrdinal21(foreground, 1);
    }
    auto* frame = new CMainFrame;
    m_pMainWnd = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_POPUP | FWS_ADDTOTITLE))
        return EndWithoutWindow();
    // Creation may already have closed the panel, when the foreground moved meanwhile.
    if (m_pMainWnd != frame)
        return EndWithoutWindow();
    frame->ShowWindow(m_nCmdShow);
    frame->SetWindowText(L"");
    frame->UpdateWindow();
    m_openSoundPending = true;
    return TRUE;
}

BOOL CFlipdeckApp::OnIdle(LONG)
{
    // Starting the sound loads the audio stack: it waits until the painted panel
    // is on the screen. Without the file nothing plays: no stand-in beep.
    if (m_openSoundPending) {
        m_openSoundPending = false;
        ::PlaySoundW(OPEN_SOUND, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
    }
    return FALSE;
}

BOOL CFlipdeckApp::EndWithoutWindow()
{
    m_exitCode = ExitInstance();
    return TRUE;
}

int CFlipdeckApp::ExitInstance()
{
    if (CWnd* frame = m_pMainWnd) {
        // The frame deletes itself when its window goes; one that never got a window
        // is deleted here.
        if (frame->m_hWnd)
            frame->DestroyWindow();
        else
            delete frame;
        m_pMainWnd = nullptr;
    }
    ReleaseSharedMessageBox();
    return CWinApp::ExitInstance();
}
