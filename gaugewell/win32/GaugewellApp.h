#pragma once
// The process monitor's application object.
#include "kit/win32/Framework.h"

class CGaugewellApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;
};
