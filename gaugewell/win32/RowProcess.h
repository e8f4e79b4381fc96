#pragma once
// Opening the process a row shows. A process id is handed out again once its
// process has ended, so the process opened must also have the row's creation
// time and still be running; anything else is not the row's process.
#include <windows.h>

#include "gaugewell/core/ProcessRecord.h"
#include "base/win32/Handles.h"

enum class RowProcessState {
    Open,       // the handle is the row's process
    Ended,      // the row's process is gone
    NotAllowed, // the system does not let the monitor open it
};

// access is widened by PROCESS_QUERY_LIMITED_INFORMATION for the checks.
KernelHandle OpenRowProcess(const ProcessRecord& record, DWORD access, RowProcessState& state);
