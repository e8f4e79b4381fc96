/*
 * Starts the monitor by raising process permissions and then creating and showing the main frame,
 * and destroys that frame's window at exit if it still exists.
 */
#include "gaugewell/win32/GaugewellApp.h"

#include "gaugewell/win32/MainFrame.h"
#include "gaugewell/win32/Win32SamplerPlatform.h"

CGaugewellApp theApp;

BOOL CGaugewellApp::InitInstance()
{
    EnableProcessPermissions();
    auto* frame = new CMainFrame();
    m_pMainWnd = frame;
    // The main window pointer is cleared on failure so that ExitInstance finds no frame.
    if (!frame->LoadFrame(CMainFrame::IDR_MAINFRAME, WS_POPUP | WS_VISIBLE)) {
        m_pMainWnd = nullptr;
        return FALSE;
    }
    frame->ShowWindow(m_nCmdShow);
    frame->SetWindowText(L"Gaugewell");
    frame->UpdateWindow();
    return TRUE;
}

int CGaugewellApp::ExitInstance()
{
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->DestroyWindow();
    m_pMainWnd = nullptr;
    return CWinApp::ExitInstance();
}
