#pragma once
// The Pocket PC shell functions the programs call, for a desktop running the
// stand-in shell (PocketShell.exe). Full-screen flags hide and show the stand-in
// taskbar; a menu bar is a strip at the bottom of the screen whose text buttons
// send WM_COMMAND to its owner.
#include <windows.h>

constexpr DWORD SHFS_SHOWTASKBAR = 0x0001;
constexpr DWORD SHFS_HIDETASKBAR = 0x0002;
constexpr DWORD SHFS_SHOWSIPBUTTON = 0x0004;
constexpr DWORD SHFS_HIDESIPBUTTON = 0x0008;
constexpr DWORD SHFS_SHOWSTARTICON = 0x0010;
constexpr DWORD SHFS_HIDESTARTICON = 0x0020;

BOOL SHFullScreen(HWND hwnd, DWORD flags);

// The menu bar made for a window by SHCreateMenuBar, or null.
HWND SHFindMenuBar(HWND hwnd);

constexpr DWORD SHIDIM_FLAGS = 0x0001;
constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
constexpr DWORD SHIDIF_SIPDOWN = 0x0008;
constexpr DWORD SHIDIF_FULLSCREENNOMENUBAR = 0x0010;

struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};

// Sizes a dialog to the screen below the taskbar when a size flag asks for it.
BOOL SHInitDialog(SHINITDLGINFO* info);

struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;
    COLORREF clrBk;
};

// Builds the menu bar from the MENU resource nToolBarId of hInstRes: one text
// button per top-level item, sending that item's id as WM_COMMAND to the parent.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

// The shell entry the task switcher calls with the window in front and 1 when it
// opens over an application. It has no counterpart on a desktop and does nothing.
void SHShellOrdinal21(HWND hwnd, int value);

// The device's power key and restart. When the stand-in shell runs, the request
// goes to it (it records it); otherwise the system suspends or restarts.
void PlatformRequestSuspend();
void PlatformRequestRestart();
