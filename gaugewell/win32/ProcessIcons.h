#pragma once
// The list's icons: the program's own icon for every process the monitor can
// open (the generic one when its file has none), and none for a process it
// cannot open, whose text then starts at the usual edge.
#include <windows.h>

#include "gaugewell/core/ProcessIconCache.h"
#include "gaugewell/core/ProcessListModel.h"
#include "base/win32/Handles.h"

class CProcessIcons {
public:
    void SetSize(int pixels) { m_size = pixels; }
    // Null when the row's process has no icon.
    HICON IconOf(const ProcessRecord& record);
    // Frees the icons of processes no longer in the model's rows.
    void ForgetEndedProcesses(const CProcessListModel& model);

private:
    int m_size = 16;
    ProcessIconCache<IconHandle> m_cache;
};
