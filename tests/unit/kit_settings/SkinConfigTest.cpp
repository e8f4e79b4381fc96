/*
 * Checks how a skin file's keys turn into paths below the program's "interfaces" folder, and when
 * the high-resolution suffix is added to a file name. The fixture writes a small skin file into a
 * temporary program folder and points the fake system at it, then each config is built from that
 * system, a code page and a file name. The screen height must be set before a config is built and
 * queried.
 */
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "kit/core/DeviceProfile.h"
#include "kit/core/SkinConfig.h"

namespace {

// A dot in first position does not start an extension, so ".png" gets the suffix at its end like a
// name without a dot.
TEST(SkinConfigTest, HighResSuffixGoesBeforeTheLastDot)
{
    struct Case {
        std::wstring name, expected;
    } cases[] = {
        {L"bar.png", L"bar_VGA.png"},
        {L"a.b.png", L"a.b_VGA.png"},
        {L"noext", L"noext_VGA"},
        {L".png", L".png_VGA"},
        {L"main24.dat", L"main24_VGA.dat"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, InsertHighResSuffix(c.name)) << c.name.c_str();
}

class SkinConfigFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Imagedata32 appears twice on purpose, to show what a repeated key yields.
        folder.Write("interfaces/Default.inf",
                     "[Images]\r\n"
                     "Imagedata24 = main24.dat\r\n"
                     "Imageindex24 = main24.idx\r\n"
                     "Imagedata32 = first32.dat\r\n"
                     "Imagedata32 = second32.dat\r\n"
                     "bmsb24 = box24.dat\r\n");
        system.programPath = folder.ProgramPath();
        skinFolder = folder.KitFolder() + L"interfaces\\";
    }

    TempProgramFolder folder;
    FakeSystem system;
    CWindows1252CodePage codePage;
    std::wstring skinFolder;
};

TEST_F(SkinConfigFolderTest, KeysResolveInTheSkinFolderWithTheSuffixOnlyAtScaleTwo)
{
    for (int height : {320, 640}) {
        SCOPED_TRACE(height);
        system.height = height;
        // A new config for each height starts its lookups afresh. Within one config, asking twice
        // for Imagedata32 gives first32 and then second32, so it keeps state between calls and
        // their order matters.
        CSkinConfig config(system, codePage, L"Default.inf");
        const bool vga = height == 640;
        EXPECT_EQ(folder.KitFolder() + L"interfaces\\Default.inf", config.GetPath());
        EXPECT_EQ(skinFolder + (vga ? L"main24_VGA.dat" : L"main24.dat"),
                  config.GetSkinImagePath(L"Imagedata24", L""));
        EXPECT_EQ(skinFolder + (vga ? L"main24_VGA.idx" : L"main24.idx"),
                  config.GetSkinImagePath(L"Imageindex24", L""));
        EXPECT_EQ(skinFolder + (vga ? L"first32_VGA.dat" : L"first32.dat"),
                  config.GetSkinImagePath(L"Imagedata32", L""));
        EXPECT_EQ(skinFolder + (vga ? L"second32_VGA.dat" : L"second32.dat"),
                  config.GetSkinImagePath(L"Imagedata32", L""));
        // GetSkinFilePath adds no suffix even at height 640. The defaults below are also joined to
        // the folder unchanged at both heights.
        EXPECT_EQ(skinFolder + L"box24.dat", config.GetSkinFilePath(L"bmsb24", L""));
        EXPECT_EQ(skinFolder + L"x.png", config.GetSkinImagePath(L"Alphadata32", L"x.png"));
        EXPECT_EQ(skinFolder + L"x.png", config.GetSkinFilePath(L"bmsb32", L"x.png"));
    }
}

// The file is created and counts as opened, yet the error text still reports that it was not
// found. With no value and an empty default, only the folder is left as the path.
TEST_F(SkinConfigFolderTest, MissingSkinFileIsCreatedAndYieldsTheBareFolder)
{
    CSkinConfig config(system, codePage, L"Other.inf");
    EXPECT_TRUE(config.IsOpened());
    EXPECT_TRUE(folder.Exists("interfaces/Other.inf"));
    EXPECT_EQ(L"Config file not found. Please check.", config.GetLastErrorText());
    EXPECT_EQ(skinFolder, config.GetSkinImagePath(L"Imagedata24", L""));
}

// The program's file name is cut off and "interfaces" put in its place. Without a program path the
// folder part drops out, and both the config path and the paths it returns become relative.
TEST(SkinConfigPathTest, SkinFileSitsBesideTheProgramOrIsRelative)
{
    FakeSystem system;
    CWindows1252CodePage codePage;
    system.programPath = L"\\kit_settings_missing_root\\prog.exe";
    EXPECT_EQ(L"\\kit_settings_missing_root\\interfaces\\Default.inf",
              CSkinConfig(system, codePage, L"Default.inf").GetPath());
    system.hasProgramPath = false;
    CSkinConfig relative(system, codePage, L"kit_settings_missing.inf");
    EXPECT_EQ(L"interfaces\\kit_settings_missing.inf", relative.GetPath());
    EXPECT_EQ(L"interfaces\\a.png", relative.GetSkinFilePath(L"key", L"a.png"));
}

} // namespace
