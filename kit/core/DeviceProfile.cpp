/*
 * Derives the global screen scale, high-resolution flag and device type from the system
 * information passed in. The first two functions store their results in the globals, which other
 * code then reads without asking the system again. Orientation and program folder are worked out
 * per call and touch no global.
 */
#include "kit/core/DeviceProfile.h"

#include "base/ScreenScale.h"

int g_nScreenScale = 1;
bool g_bHighResScreen = false;
int g_nDeviceType = DEVICE_OTHER_WINDOWS;

void ComputeScreenScale(const ISystemInfo& system)
{
    g_nScreenScale = ScaleForScreenHeight(system.GetScreenHeight());
    g_bHighResScreen = g_nScreenScale == 2;
}

void DetectDeviceType(const ISystemInfo& system)
{
    OsVersion version;
    // The version is read only if the call succeeded; a failure counts as a system other than
    // Windows CE.
    if (!system.GetOsVersion(version) || version.platformId != OS_PLATFORM_WIN32_CE) {
        g_nDeviceType = DEVICE_OTHER_WINDOWS;
        return;
    }
    std::wstring platform;
    if (!system.GetPlatformType(platform))
        return;
    if (platform == L"PocketPC") {
        // This value stands for every major version other than 4 and 5. Version 4.20 gives
        // DEVICE_POCKET_PC_2003, any other 4.x the SE value.
        g_nDeviceType = DEVICE_POCKET_PC_2002;
        if (version.majorVersion == 4)
            g_nDeviceType = version.minorVersion == 20 ? DEVICE_POCKET_PC_2003 : DEVICE_POCKET_PC_2003_SE;
        else if (version.majorVersion == 5)
            g_nDeviceType = DEVICE_WM2005;
    } else if (platform == L"Palm PC2") {
        g_nDeviceType = DEVICE_PALM_SIZE_PC;
    } else {
        g_nDeviceType = DEVICE_GENERIC_CE;
    }
}

int GetScreenOrientation(const ISystemInfo& system)
{
    const int height = system.GetScreenHeight();
    const int width = system.GetScreenWidth();
    if ((height == 240 && width == 320) || (height == 480 && width == 640))
        return SCREEN_LANDSCAPE;
    if ((height == 240 && width == 240) || (height == 480 && width == 480))
        return SCREEN_SQUARE;
    return SCREEN_PORTRAIT;
}

bool GetProgramFolder(const ISystemInfo& system, std::wstring& path)
{
    std::wstring module;
    if (!system.GetProgramPath(module))
        return false;
    const std::size_t slash = module.rfind(L'\\');
    // Adding 1 keeps the backslash, so a file name can be appended directly.
    path = slash == std::wstring::npos ? module : module.substr(0, slash + 1);
    return true;
}
