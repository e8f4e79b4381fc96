#pragma once
// What Tapwatch.exe and its hook DLL share. The subclass lives inside the
// taskbar's process; Tapwatch reaches it with a registered message, sent while
// a WH_CALLWNDPROC hook holds the DLL in that process. The DLL reads no shared
// memory: what it acts on comes from the command itself or from its own module.
// The process id a command carries is the sender's claim, not a proof: it keeps
// copies of Tapwatch apart, but a program that sends a command through the
// DLL's hook can name any id. A posted "owner ended" is acted on only once the
// DLL has itself seen that process end.
#include <windows.h>

#include "base/ShellContract.h"

constexpr wchar_t HOOK_DLL_NAME[] = L"TapwatchHook.dll";
constexpr char HOOK_PROC_EXPORT[] = "TapwatchCallWndHook";
// Asked by a copy of the DLL from another folder: does this copy hold the taskbar?
constexpr char HOOK_HOLDS_EXPORT[] = "TapwatchHoldsTaskbar";
using HoldsTaskbarProc = BOOL(WINAPI*)(HWND taskbar);
// Tapwatch's hidden window: its class and its title.
constexpr wchar_t HOOK_WINDOW_CLASS[] = L"FDHook";
constexpr wchar_t HOOK_CONTROL_MESSAGE[] = L"FDHook.Control";
// Held by the one running Tapwatch from before its window is made until that
// window is being destroyed: of copies started together, the one that creates
// it runs.
constexpr wchar_t HOOK_INSTANCE_MUTEX[] = L"FDHook.Instance";

// Beside the hold timer on the taskbar, while a stylus pressed in the corner
// is watched for a release that went elsewhere.
constexpr UINT_PTR RELEASE_WATCH_TIMER_ID = 11124;
constexpr UINT RELEASE_WATCH_MS = 50;

// Marks the taskbar while a copy of the DLL holds it; the value is that
// copy's module handle. Copies loaded from different folders are different
// modules in the taskbar's process, and this is how they find each other.
constexpr wchar_t HOOK_HOLDER_PROPERTY[] = L"FDHook.Subclass";

// wParam of the control message. The three commands come with the sending
// Tapwatch's process id as lParam and are answered with the taskbar's
// procedure before the subclass, or 0 while this copy does not hold it.
enum HookCommand : WPARAM {
    HOOK_ATTACH = 1, // subclass the taskbar unless already subclassed
    HOOK_REHOOK = 2, // put the subclass procedure back in front
    HOOK_DETACH = 3, // give the taskbar its previous procedure back
    // Inside the taskbar's process only, handled by the subclass procedure:
    HOOK_OWNER_ENDED = 4, // posted when the Tapwatch process (lParam: its id) has ended
};
