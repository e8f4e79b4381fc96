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

// The two sources on their own, for callers that share one icon among the
// windows of one program or of one class: the executable's first icon (owned),
// and the icon of the window's class (borrowed), each null when there is none.
IconHandle LoadExecutableIcon(const std::wstring& exePath, int size);
HICON WindowClassIcon(HWND window, int size);
// A copy of the class icon that the caller owns, null when the class has none.
IconHandle CopyWindowClassIcon(HWND window, int size);
// The generic application icon, loaded at the size once and shared by the
// system: its users never destroy it.
HICON SharedGenericIcon(int size);

// Owned by the caller; null only when even the generic icon cannot be made.
// window may be null (no class icon to fall back on).
IconHandle LoadProgramIcon(const std::wstring& exePath, HWND window, int size);
