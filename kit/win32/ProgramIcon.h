#pragma once
// The icon a list shows for a running program, shared by the task switcher and
// the process monitor: the program's own icon from its executable, else the
// window's class icon, else the generic application icon, at size x size pixels.
// Only user32 and kernel32 are used: no shell image lists to build.
#include <windows.h>

#include <string>

#include "base/win32/Handles.h"

// The executable of a running process, or empty when it cannot be opened.
std::wstring ProcessImagePath(DWORD processId);
// The same for a process already open with at least PROCESS_QUERY_LIMITED_INFORMATION.
std::wstring ProcessImagePath(HANDLE process);

// The sources on their own, for callers that share one icon among the windows
// of one program or of one class: the executable's first icon, and a copy of
// the window's class icon, each owned by the caller and null when there is none.
IconHandle LoadExecutableIcon(const std::wstring& exePath, int size);
IconHandle CopyWindowClassIcon(HWND window, int size);
// The generic application icon, loaded at the size once and shared by the
// system: its users never destroy it.
HICON SharedGenericIcon(int size);

// Owned by the caller; null only when even the generic icon cannot be made.
// window may be null (no class icon to fall back on).
IconHandle LoadProgramIcon(const std::wstring& exePath, HWND window, int size);
