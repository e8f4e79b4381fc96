#pragma once
// What the shell and the programs agree on: the shell's window classes, the
// registered messages of the stand-in shell, the setting-change code of a turned
// screen and the taskbar's height. Portable: the cores include it too.
#include <cstdint>

// The taskbar across the top of the screen, and the Today screen below it.
constexpr const wchar_t* TASKBAR_CLASS = L"HHTaskBar";
constexpr const wchar_t* TODAY_CLASS = L"DesktopExplorerWindow";
constexpr const wchar_t* TODAY_TITLE = L"Desktop";

// The taskbar's height before the screen scale: 26·S.
constexpr int TASKBAR_BASE_HEIGHT = 26;

// WM_SETTINGCHANGE's wParam when the screen turns or changes size.
constexpr std::uint32_t SETTINGCHANGE_RESET = 0x3002;

// Registered messages the stand-in shell's taskbar answers: full-screen flags
// (wParam: the SHFS_ flags, lParam: the window), and device requests (wParam:
// SHELL_REQUEST_SUSPEND or SHELL_REQUEST_RESTART).
constexpr const wchar_t* SHELL_FULL_SCREEN_MESSAGE = L"PocketShell.FullScreen";
constexpr const wchar_t* SHELL_DEVICE_REQUEST_MESSAGE = L"PocketShell.DeviceRequest";
constexpr std::uint32_t SHELL_REQUEST_SUSPEND = 1;
constexpr std::uint32_t SHELL_REQUEST_RESTART = 2;
