#pragma once
// The task switcher's application: its command line either closes or minimises
// the application in front and ends, or opens the panel.
#include <string>

#include "kit/win32/Framework.h"

class CFlipdeckApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG count) override;

private:
    // Ends the run inside InitInstance: no window, and Run returns at once.
    BOOL EndWithoutWindow();
    BOOL OpenPanel();

    bool m_openSoundPending = false;
};

// The argument text, as the program was started with it.
extern std::wstring g_strCommandLine;
// The panel opened over an application rather than the Today screen.
extern bool g_bStartedOverApp;

// The device's Record button starts whatever the Notes shortcut starts.
void RewriteRecordButtonShortcut();
