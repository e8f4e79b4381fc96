#pragma once
// The device profile, computed once before any window exists: the factor by
// which every pixel size is multiplied, the high-resolution flag and the
// device type. Also the screen's orientation, which is asked anew each time,
// and the running program's folder.
#include <string>

#include "kit/core/SystemInfo.h"

// 1 on ordinary screens, 2 on high-resolution ones.
extern int g_nScreenScale;
// True exactly when g_nScreenScale is 2.
extern bool g_bHighResScreen;
extern int g_nDeviceType;

constexpr int DEVICE_OTHER_WINDOWS = 0;
constexpr int DEVICE_GENERIC_CE = 1;
constexpr int DEVICE_PALM_SIZE_PC = 2;
constexpr int DEVICE_POCKET_PC_2002 = 3;
constexpr int DEVICE_POCKET_PC_2003 = 4;
constexpr int DEVICE_POCKET_PC_2003_SE = 5;
constexpr int DEVICE_WM2005 = 6;

constexpr int SCREEN_PORTRAIT = 1000;
constexpr int SCREEN_LANDSCAPE = 1001;
constexpr int SCREEN_SQUARE = 1002;

// Scale 2 exactly when the screen is 480 or 640 pixels high.
void ComputeScreenScale(const ISystemInfo& system);
// Sets g_nDeviceType; keeps it when the platform type cannot be read.
void DetectDeviceType(const ISystemInfo& system);
int GetScreenOrientation(const ISystemInfo& system);
// The executable's folder, ending with "\"; path is untouched on failure.
bool GetProgramFolder(const ISystemInfo& system, std::wstring& path);
