/*
 * Follows skin pictures from the names in a skin file to decoded pixels and masks.
 * ResolveSkinImageSet asks for six keys and stores the answers as paths in a SkinImageSet; the
 * keys come from a lambda in one test and from a CSkinConfig over a scratch folder in another.
 * LoadOpaquePicture and LoadMaskedPicture then use those paths to find a record by its id in the
 * index file and read it from the data file. The order of the lookups matters, because Imagedata32
 * is asked twice and means a different file each time.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "kit/core/AlphaMask.h"
#include "kit/core/AnsiCodePage.h"
#include "kit/core/PixelImage.h"
#include "kit/core/SkinConfig.h"
#include "kit/core/SkinImageSet.h"
#include "kit/core/SystemInfo.h"

namespace {

using fixtures::IndexBytes;

TEST(SkinImageSet, KeysAreLookedUpInTheCursorsOrder)
{
    std::vector<std::wstring> asked;
    // Each answer carries the number of its call, so the two answers for Imagedata32 differ, as #3
    // and #4, and a swap of the two fields would show.
    const SkinImageSet set = ResolveSkinImageSet([&asked](const std::wstring& key) {
        asked.push_back(key);
        return key + L"#" + std::to_wstring(asked.size());
    });
    const std::vector<std::wstring> expected = {L"Imagedata24", L"Imageindex24", L"Imagedata32",
                                                L"Imagedata32", L"Alphadata32",  L"Alphaindex32"};
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(set.opaqueData, L"Imagedata24#1");
    EXPECT_EQ(set.opaqueIndex, L"Imageindex24#2");
    EXPECT_EQ(set.maskedData, L"Imagedata32#3");
    EXPECT_EQ(set.maskedIndex, L"Imagedata32#4");
    EXPECT_EQ(set.alphaData, L"Alphadata32#5");
    EXPECT_EQ(set.alphaIndex, L"Alphaindex32#6");
}

// A system with a fixed 480 x 640 screen, the size at which the skin's file names get their
// suffix. The version and screen answers are constant; the program path is the one thing a test
// sets.
class VgaSystem : public ISystemInfo {
public:
    // Set before the config is built, because the skin folder "interfaces" is looked for beside
    // the program.
    std::wstring programPath;
    int GetScreenWidth() const override { return 480; }
    int GetScreenHeight() const override { return 640; }
    bool GetOsVersion(OsVersion& version) const override
    {
        version = {OS_PLATFORM_WIN32_NT, 10, 0};
        return true;
    }
    // False tells the caller that there is no platform type to read; the string stays as it was.
    bool GetPlatformType(std::wstring&) const override { return false; }
    bool GetProgramPath(std::wstring& path) const override
    {
        path = programPath;
        return true;
    }
};

// The config's paths are built with backslashes, so the program path and the expected folder are
// brought to the same form.
std::wstring Backslashed(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// A skin on a VGA screen: every file gets "_VGA", the two "Imagedata32"
// lines name the masked archive's data and index files, and a masked picture
// loads with its mask from them.
TEST(SkinImageSet, SkinFileNamesEveryArchiveOfBothKinds)
{
    fixtures::ScratchFolder folder;
    std::filesystem::create_directories(folder.Folder() / "interfaces");
    // The comment line between the two Imagedata32 lines checks that the second lookup passes over
    // it and still reaches the index file's name.
    const std::string skin =
        "Imagedata24=main24.dat\n"
        "Imageindex24=main24.idx\n"
        "Imagedata32=masked.dat\n"
        "// the masked archive's index comes next\n"
        "Imagedata32=masked.idx\n"
        "Alphadata32=alpha.dat\n"
        "Alphaindex32=alpha.idx\n";
    folder.Write("interfaces/Default.inf", fixtures::Bytes(skin.begin(), skin.end()));

    const fixtures::Bytes opaque = fixtures::WriteRgbPng(2, 1, {0x112233, 0x445566});
    const fixtures::Bytes masked = fixtures::WriteRgbPng(2, 1, {0xFFFFFF, 0x000000});
    folder.Write("interfaces/main24_VGA.dat", opaque);
    // An index record is id, offset and size. Here one record with id 1 spans the whole data file.
    folder.Write("interfaces/main24_VGA.idx", IndexBytes({{1, 0, static_cast<int>(opaque.size())}}));
    folder.Write("interfaces/masked_VGA.dat", masked);
    folder.Write("interfaces/masked_VGA.idx", IndexBytes({{5, 0, static_cast<int>(masked.size())}}));
    // The alpha data is gzipped while its index is plain. The record's first 4 bytes are not part
    // of the mask, so these 6 bytes leave two mask bytes, 0 and 255.
    folder.WriteGzip("interfaces/alpha_VGA.dat", {0, 0, 0, 0, 0, 255});
    folder.Write("interfaces/alpha_VGA.idx", IndexBytes({{5, 0, 6}}));

    VgaSystem system;
    system.programPath = Backslashed(folder.Path("Gaugewell.exe"));
    CWindows1252CodePage codePage;
    CSkinConfig config(system, codePage, L"Default.inf");
    const SkinImageSet set = ResolveSkinImageSet(config);
    const std::wstring skinFolder = Backslashed(folder.Path("interfaces")) + L"\\";
    EXPECT_EQ(set.opaqueData, skinFolder + L"main24_VGA.dat");
    EXPECT_EQ(set.maskedData, skinFolder + L"masked_VGA.dat");
    EXPECT_EQ(set.maskedIndex, skinFolder + L"masked_VGA.idx");
    EXPECT_EQ(set.alphaIndex, skinFolder + L"alpha_VGA.idx");

    CPixelImage picture;
    ASSERT_TRUE(LoadOpaquePicture(set, 1, picture));
    EXPECT_EQ(picture.GetPixel(1, 0), MakeColor(0x44, 0x55, 0x66));
    CAlphaMask mask;
    // Id 5 is in both the masked and the alpha index, so one call fills the picture and its mask.
    ASSERT_TRUE(LoadMaskedPicture(set, 5, picture, mask));
    EXPECT_EQ(picture.GetPixel(0, 0), MakeColor(255, 255, 255));
    ASSERT_EQ(mask.Size(), 2);
    EXPECT_EQ(mask.Bytes()[1], 255);
    // The opaque archive has no id 5: the picture fails, the mask still loads.
    SkinImageSet crossed = set;
    crossed.maskedIndex = set.opaqueIndex;
    EXPECT_FALSE(LoadMaskedPicture(crossed, 5, picture, mask));
    EXPECT_TRUE(mask.IsLoaded());
}

// The mask is bounded by the picture it belongs to, width x height bytes, however
// large its record: a 3 x 2 picture whose record holds 40 alpha bytes keeps 6.
TEST(SkinImageSet, MaskedPictureKeepsOneMaskBytePerPixelOfAnOversizedRecord)
{
    fixtures::ScratchFolder folder;
    const fixtures::Bytes png = fixtures::WriteRgbPng(3, 2, {0, 0, 0, 0, 0, 0});
    // The 4 leading bytes that the mask must skip. Their value 9 does not occur among the alpha
    // bytes, which start at 100, so a wrong start would be seen.
    fixtures::Bytes alpha = {9, 9, 9, 9};
    for (int i = 0; i < 40; ++i)
        alpha.push_back(static_cast<std::uint8_t>(100 + i));
    SkinImageSet set;
    // The paths are filled in by hand from what the folder returns, so no skin file or config
    // takes part here.
    set.maskedData = folder.Write("masked.dat", png);
    // The size is that of the stored record. For the alpha record below it is 44, counted before
    // compression: 4 leading bytes and 40 alpha bytes.
    set.maskedIndex = folder.Write("masked.idx", IndexBytes({{7, 0, static_cast<int>(png.size())}}));
    set.alphaData = folder.WriteGzip("alpha.dat", alpha);
    set.alphaIndex = folder.Write("alpha.idx", IndexBytes({{7, 0, static_cast<int>(alpha.size())}}));

    CPixelImage picture;
    CAlphaMask mask;
    ASSERT_TRUE(LoadMaskedPicture(set, 7, picture, mask));
    ASSERT_EQ(picture.Width() * picture.Height(), 6);
    ASSERT_EQ(mask.Size(), 6);
    EXPECT_EQ(fixtures::Bytes(mask.Bytes(), mask.Bytes() + 6), fixtures::Bytes({100, 101, 102, 103, 104, 105}));
}

}  // namespace
