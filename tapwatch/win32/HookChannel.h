#pragma once
// What Tapwatch.exe and its hook DLL share. The subclass lives inside the
// taskbar's process; Tapwatch reaches it with a registered message, sent while
// a WH_CALLWNDPROC hook holds the DLL in that process, and a named mapping
// carries the settings the DLL cannot find out by itself.
#include <windows.h>

#include <cstdint>

#include "base/ShellContract.h"
#include "tapwatch/core/SwitcherPath.h"

constexpr wchar_t HOOK_DLL_NAME[] = L"TapwatchHook.dll";
constexpr char HOOK_PROC_EXPORT[] = "TapwatchCallWndHook";
constexpr wchar_t HOOK_CONTROL_MESSAGE[] = L"FDHook.Control";
constexpr wchar_t HOOK_SHARED_NAME[] = L"FDHook.Shared";

// Marks the taskbar while a copy of the DLL holds it; the value is that
// copy's module handle. Copies loaded from different folders are different
// modules in the taskbar's process, and this is how they find each other.
constexpr wchar_t HOOK_HOLDER_PROPERTY[] = L"FDHook.Subclass";

// wParam of the control message.
enum HookCommand : WPARAM {
    HOOK_ATTACH = 1, // subclass the taskbar unless already subclassed
    HOOK_REHOOK = 2, // put the subclass procedure back in front
    HOOK_DETACH = 3, // give the taskbar its previous procedure back
    // Inside the taskbar's process only, handled by the subclass procedures:
    HOOK_OWNER_ENDED = 4,   // posted when the Tapwatch process (lParam: its id) has ended
    HOOK_RELEASE_ORPHAN = 5, // sent by an attaching copy: let go if your Tapwatch has ended
};

struct HookShared {
    // Written by Tapwatch before the first command.
    wchar_t switcherPath[SWITCHER_PATH_CAPACITY];
    std::int32_t scale;
    std::uint32_t ownerProcessId; // the subclass lives no longer than this process
    // Written by the DLL: the taskbar's procedure before the subclass, 0 while not hooked.
    std::uint64_t previousProc;
};
