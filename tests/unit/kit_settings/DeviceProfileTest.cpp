/*
 * Checks what is derived from the system's answers: screen scale, orientation, device type and
 * program folder. A FakeSystem holds the answers, and the tests change its fields before they call
 * the code. Some results come back directly, from GetScreenOrientation and GetProgramFolder;
 * others land in globals, with the scale set by building a CConfigFile and the device type by
 * DetectDeviceType. Globals outlive a test, so each test triggers the setting of those it reads.
 */
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "kit/core/ConfigFile.h"
#include "kit/core/DeviceProfile.h"

namespace {

TEST(DeviceProfileTest, ScaleAndOrientationFollowTheScreen)
{
    // The result is no plain comparison of the sides: 800 x 480 has scale 2 and still counts as
    // portrait, and 1024 x 768 is portrait at scale 1.
    struct Case {
        int width, height, scale, orientation;
    } cases[] = {
        {240, 320, 1, SCREEN_PORTRAIT}, {320, 240, 1, SCREEN_LANDSCAPE}, {240, 240, 1, SCREEN_SQUARE},
        {480, 640, 2, SCREEN_PORTRAIT}, {640, 480, 2, SCREEN_LANDSCAPE}, {480, 480, 2, SCREEN_SQUARE},
        {480, 800, 1, SCREEN_PORTRAIT}, {800, 480, 2, SCREEN_PORTRAIT},  {1024, 768, 1, SCREEN_PORTRAIT},
    };
    FakeSystem system;
    CWindows1252CodePage codePage;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        system.width = c.width;
        system.height = c.height;
        // Built just for its side effect on the scale globals, so it must come after the screen
        // size is set.
        CConfigFile profile(system, codePage);
        EXPECT_EQ(c.scale, g_nScreenScale);
        EXPECT_EQ(c.scale == 2, g_bHighResScreen);
        EXPECT_EQ(c.orientation, GetScreenOrientation(system));
    }
}

TEST(DeviceProfileTest, OrientationIsAskedAnewButTheScaleIsNot)
{
    FakeSystem system;
    CWindows1252CodePage codePage;
    system.width = 480;
    system.height = 640;
    CConfigFile profile(system, codePage);
    system.width = 640;
    system.height = 480;
    EXPECT_EQ(SCREEN_LANDSCAPE, GetScreenOrientation(system));
    // A config built now would set scale 1, as 320 x 240 does in the table above. None is built,
    // so the 2 from 480 x 640 stays.
    system.width = 320;
    system.height = 240;
    EXPECT_EQ(2, g_nScreenScale);
}

TEST(DeviceProfileTest, DeviceTypeFromPlatformAndVersion)
{
    struct Case {
        const char* what;
        // For PocketPC the version decides, down to the minor number: 4.20 is
        // DEVICE_POCKET_PC_2003 and 4.21 is DEVICE_POCKET_PC_2003_SE.
        std::uint32_t platformId, major, minor;
        bool hasType;
        std::wstring type;
        int expected;
    } cases[] = {
        {"desktop", OS_PLATFORM_WIN32_NT, 10, 0, false, L"", DEVICE_OTHER_WINDOWS},
        {"generic CE", OS_PLATFORM_WIN32_CE, 5, 0, true, L"Jupiter", DEVICE_GENERIC_CE},
        {"palm-size", OS_PLATFORM_WIN32_CE, 3, 0, true, L"Palm PC2", DEVICE_PALM_SIZE_PC},
        {"2002", OS_PLATFORM_WIN32_CE, 3, 0, true, L"PocketPC", DEVICE_POCKET_PC_2002},
        {"2003", OS_PLATFORM_WIN32_CE, 4, 20, true, L"PocketPC", DEVICE_POCKET_PC_2003},
        {"2003 SE", OS_PLATFORM_WIN32_CE, 4, 21, true, L"PocketPC", DEVICE_POCKET_PC_2003_SE},
        {"2005", OS_PLATFORM_WIN32_CE, 5, 1, true, L"PocketPC", DEVICE_WM2005},
        {"platform type unreadable keeps the code", OS_PLATFORM_WIN32_CE, 5, 1, false, L"", DEVICE_PALM_SIZE_PC},
    };
    FakeSystem system;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A known start value for each case. If the platform type cannot be read, the global must
        // keep it, which is what the last case expects.
        g_nDeviceType = DEVICE_PALM_SIZE_PC;
        system.version = {c.platformId, c.major, c.minor};
        system.hasPlatformType = c.hasType;
        system.platformType = c.type;
        DetectDeviceType(system);
        EXPECT_EQ(c.expected, g_nDeviceType);
    }
}

TEST(DeviceProfileTest, ProgramFolderEndsAfterTheLastBackslash)
{
    // The folder runs up to and including the last backslash, so "\prog.exe" gives "\". A path
    // without a backslash comes back whole.
    struct Case {
        std::wstring module;
        std::wstring folder;
    } cases[] = {
        {L"\\Program Files\\Suite\\Flipdeck.exe", L"\\Program Files\\Suite\\"},
        {L"\\prog.exe", L"\\"},
        {L"prog.exe", L"prog.exe"},
        {L"C:\\Suite\\", L"C:\\Suite\\"},
    };
    FakeSystem system;
    for (const Case& c : cases) {
        system.programPath = c.module;
        // A marker text: success must overwrite it, and the failing call below must leave it
        // alone.
        std::wstring folder = L"unchanged";
        EXPECT_TRUE(GetProgramFolder(system, folder));
        EXPECT_EQ(c.folder, folder);
    }
    system.hasProgramPath = false;
    std::wstring folder = L"unchanged";
    EXPECT_FALSE(GetProgramFolder(system, folder));
    EXPECT_EQ(L"unchanged", folder);
}

} // namespace
