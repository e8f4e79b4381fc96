// skinpack on small fixtures: the bytes it stores, and the inputs it refuses
// with a message naming the file at fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "SkinTestSupport.h"
#include "kit/core/AlphaMask.h"
#include "kit/core/ImageArchive.h"
#include "kit/core/PixelImage.h"

namespace {

namespace fs = std::filesystem;

const char BASE_MANIFEST[] =
    "# fixture\n"
    "set s opaque vga-files\n"
    "file data D Sprites.dat\n"
    "file index I Sprites.idx\n"
    "picture 3 sprite 4x2 grid=2x1 key=ff00ff matte=000080\n"
    "set m masked paired-ids\n"
    "file data MD Soft.dat\n"
    "file index MI Soft.idx\n"
    "file alphadata AD Alpha.dat\n"
    "file alphaindex AI Alpha.idx\n"
    "picture 0 soft 2x2\n";

// Builds a picture of one colour, four bytes per pixel in the order red, green, blue, alpha.
RgbaFile Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    RgbaFile file{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        file.rgba.insert(file.rgba.end(), {r, g, b, a});
    return file;
}

// Rows are stored top down without padding: in a picture 4 wide, pixel (1, 1) starts at byte (1 *
// 4 + 1) * 4 = 20. The point must lie inside the picture.
void SetPixel(RgbaFile& file, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    std::uint8_t* p = &file.rgba[(std::size_t(y) * file.width + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
}

// One packer run in a folder of its own.
struct Fixture {
    // Starts out valid; a test that wants a fault edits this text or the pictures before Run
    // writes them out.
    std::string manifest = BASE_MANIFEST;
    // Keyed by file name, which is the manifest's picture name, "@" and the scale.
    std::map<std::string, RgbaFile> pictures;

    Fixture()
    {
        // Row 0 holds one pixel for each way the packer treats alpha in a keyed sheet; row 1 stays
        // opaque blue.
        RgbaFile sprite = Filled(4, 2, 0, 0, 255, 255);
        SetPixel(sprite, 0, 0, 0, 0, 0, 0);        // key
        SetPixel(sprite, 1, 0, 255, 0, 0, 255);    // art
        SetPixel(sprite, 2, 0, 0, 255, 0, 200);    // soft edge over the matte
        SetPixel(sprite, 3, 0, 90, 90, 90, 100);   // too faint: key
        pictures["sprite@1.png"] = sprite;
        RgbaFile big = Filled(8, 4, 0, 0, 255, 255);
        // A keyed sheet must have a transparent top-left pixel at each scale, or the packer
        // refuses it.
        SetPixel(big, 0, 0, 0, 0, 0, 0);
        pictures["sprite@2.png"] = big;
        RgbaFile soft = Filled(2, 2, 0, 0, 0, 0);
        SetPixel(soft, 0, 0, 10, 20, 30, 255);
        // Fully transparent but with a colour, to show that the colour does not reach the stored
        // picture.
        SetPixel(soft, 1, 0, 200, 100, 50, 0);
        SetPixel(soft, 0, 1, 0, 0, 0, 128);
        SetPixel(soft, 1, 1, 255, 255, 255, 64);
        pictures["soft@1.png"] = soft;
        pictures["soft@2.png"] = Filled(4, 4, 40, 50, 60, 255);
    }

    // Runs skinpack; the exit code, with its error output in message.
    int Run(const std::string& name, std::string& message)
    {
        // The name picks the folder, so tests must use different names. Clearing it first matters
        // for refused input: a Default.inf left by an earlier run would look like output of this
        // one.
        folder = std::string(SUITE_BINARY_DIR) + "/skinpack-fixtures/" + name;
        fs::remove_all(folder);
        fs::create_directories(folder + "/pictures");
        std::ofstream(folder + "/skin.manifest") << manifest;
        // If a picture cannot be written, the result is -1 and message is left as it was, so a
        // test that expects a refusal still fails on the missing text.
        for (const auto& [file, picture] : pictures)
            if (!WriteRgbaPng(folder + "/pictures/" + file, picture))
                return -1;
        const std::string command = SkinPackProgram() + " pack " + folder + "/skin.manifest " + folder +
                                    "/pictures " + folder + "/out 2> " + folder + "/stderr.txt";
        // This is the raw status from std::system; on POSIX an exit code of 1 comes back as 256.
        // Callers should compare it with 0 and nothing else.
        const int status = std::system(command.c_str());
        std::ifstream err(folder + "/stderr.txt");
        std::stringstream text;
        text << err.rdbuf();
        message = text.str();
        return status;
    }

    // Usable after Run, which sets the folder.
    std::wstring Out(const std::string& file) const { return ToDevicePath(folder + "/out/" + file); }

    std::string folder;
};

TEST(SkinPacker, SpriteSheetKeepsArtFlattensSoftEdgesOverTheMatteAndKeysTheRest)
{
    Fixture fixture;
    std::string message;
    ASSERT_EQ(fixture.Run("sprite", message), 0) << message;
    CPixelImage image;
    ASSERT_TRUE(image.LoadFromArchive(fixture.Out("Sprites.idx"), 3, fixture.Out("Sprites.dat")));
    ASSERT_EQ(image.Width(), 4);
    EXPECT_EQ(image.GetPixel(0, 0), MakeColor(255, 0, 255));
    EXPECT_EQ(image.GetPixel(1, 0), MakeColor(255, 0, 0));
    // Alpha 200 over the matte 000080: green is 255 * 200 / 255 = 200, and blue is what the matte
    // adds, 128 * 55 / 255 = 27 rounded down.
    EXPECT_EQ(image.GetPixel(2, 0), MakeColor(0, 200, 128 * 55 / 255));
    // Alpha 100 is not flattened over the matte; the pixel turns into the key colour.
    EXPECT_EQ(image.GetPixel(3, 0), MakeColor(255, 0, 255));
    EXPECT_EQ(image.GetPixel(3, 1), MakeColor(0, 0, 255));
    CPixelImage large;
    // The scale 2 sheet keeps id 3 and is found by the "_VGA" in its file names.
    ASSERT_TRUE(large.LoadFromArchive(fixture.Out("Sprites_VGA.idx"), 3, fixture.Out("Sprites_VGA.dat")));
    EXPECT_EQ(large.Width(), 8);
    EXPECT_EQ(large.Height(), 4);
}

TEST(SkinPacker, MaskedPictureIsStoredOverWhiteWithABottomUpMaskAfterItsPrefix)
{
    Fixture fixture;
    std::string message;
    ASSERT_EQ(fixture.Run("masked", message), 0) << message;
    CPixelImage image;
    ASSERT_TRUE(image.LoadFromArchive(fixture.Out("Soft.idx"), 0, fixture.Out("Soft.dat")));
    EXPECT_EQ(image.GetPixel(0, 0), MakeColor(10, 20, 30));
    EXPECT_EQ(image.GetPixel(1, 0), MakeColor(255, 255, 255));
    // Black with alpha 128 over white leaves 255 * 127 / 255 = 127 in each channel.
    EXPECT_EQ(image.GetPixel(0, 1), MakeColor(127, 127, 127));
    EXPECT_EQ(image.GetPixel(1, 1), MakeColor(255, 255, 255));

    CAlphaMask mask;
    ASSERT_TRUE(mask.Load(fixture.Out("Alpha.idx"), 0, fixture.Out("Alpha.dat"), 2 * 2));
    ASSERT_EQ(mask.Size(), 4);
    // The picture's lower row, 128 and 64, comes before its upper row, 255 and 0.
    const unsigned char bottomUp[] = {128, 64, 255, 0};
    EXPECT_EQ(std::vector<unsigned char>(mask.Bytes(), mask.Bytes() + 4),
              std::vector<unsigned char>(bottomUp, bottomUp + 4));
    // Scale 2 follows under id 1; records count the prefix.
    int offset = 0, size = 0;
    ASSERT_TRUE(FindArchiveEntry(fixture.Out("Alpha.idx"), 1, offset, size));
    // The first record is 4 mask bytes and a prefix of 4, so the second starts at 8. Size() gave 4
    // for the first mask, so the prefix is not part of it.
    EXPECT_EQ(offset, 8);
    EXPECT_EQ(size, 4 * 4 + 4);
    CPixelImage large;
    ASSERT_TRUE(large.LoadFromArchive(fixture.Out("Soft.idx"), 1, fixture.Out("Soft.dat")));
    EXPECT_EQ(large.Width(), 4);
}

TEST(SkinPacker, SkinFileNamesTheArchivesInManifestOrderWithLineEnds)
{
    Fixture fixture;
    std::string message;
    ASSERT_EQ(fixture.Run("inf", message), 0) << message;
    // Binary mode keeps the carriage returns, which are part of what is checked.
    std::ifstream inf(fixture.folder + "/out/Default.inf", std::ios::binary);
    std::stringstream text;
    text << inf.rdbuf();
    const std::string content = text.str();
    // Skips the first line with its line end, as its text after the slashes is not fixed by this
    // test.
    const size_t body = content.find("\r\n") + 2;
    EXPECT_EQ(content.substr(0, 2), "//");
    // The names are those given in the manifest, set s before set m. The "_VGA" files get no lines
    // of their own.
    EXPECT_EQ(content.substr(body), "D=Sprites.dat\r\nI=Sprites.idx\r\nMD=Soft.dat\r\nMI=Soft.idx\r\n"
                                    "AD=Alpha.dat\r\nAI=Alpha.idx\r\n");
}

TEST(SkinPacker, RefusesBadInputNamingTheFile)
{
    // Changes the first match. If the text is not there, find gives npos and std::string::replace
    // throws, so a case that no longer fits BASE_MANIFEST cannot pass unnoticed.
    const auto replace = [](std::string& text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
    };
    // Each case spoils one thing in a fixture that would otherwise pack, so the expected text
    // points at that fault. For "wrong-size" the manifest says 4x2, so scale 2 must be 8x4 and 6x4
    // is refused.
    const struct {
        const char* name;
        std::function<void(Fixture&)> spoil;
        const char* expected;
    } cases[] = {
        {"wrong-size", [](Fixture& f) { f.pictures["sprite@2.png"] = Filled(6, 4, 0, 0, 0, 0); },
         "sprite@2.png: is 6x4, picture 3 of set s must be 8x4"},
        {"missing-scale", [](Fixture& f) { f.pictures.erase("soft@2.png"); }, "soft@2.png: cannot read"},
        {"opaque-corner", [](Fixture& f) { SetPixel(f.pictures["sprite@1.png"], 0, 0, 1, 2, 3, 255); },
         "sprite@1.png: the top-left pixel must be left transparent"},
        {"art-uses-key", [](Fixture& f) { SetPixel(f.pictures["sprite@2.png"], 5, 2, 255, 0, 255, 255); },
         "sprite@2.png: the art uses the key colour at (5, 2)"},
        {"unmatted-soft-edge",
         [&](Fixture& f) { replace(f.manifest, " grid=2x1 key=ff00ff matte=000080", ""); },
         "sprite@1.png: transparent pixel at (0, 0)"},
        {"grid", [&](Fixture& f) { replace(f.manifest, "grid=2x1", "grid=3x1"); },
         "skin.manifest:5: grid 3x1 does not divide 4x2"},
        {"duplicate-id", [](Fixture& f) { f.manifest += "picture 0 soft 2x2\n"; },
         "skin.manifest:12: id 0 is used twice"},
        {"odd-paired-id", [&](Fixture& f) { replace(f.manifest, "picture 0 soft", "picture 1 soft"); },
         "skin.manifest:11: id 1 is odd"},
        {"no-index-file", [&](Fixture& f) { replace(f.manifest, "file index I Sprites.idx\n", ""); },
         "skin.manifest:2: set s names no index file"},
        {"same-file-twice", [&](Fixture& f) { replace(f.manifest, "Soft.idx", "Sprites.idx"); },
         "file name Sprites.idx is used twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture;
        // Must come before Run, which writes the manifest and the pictures to disk.
        c.spoil(fixture);
        std::string message;
        EXPECT_NE(fixture.Run(c.name, message), 0);
        // A substring search, so the program may print other text around the expected part.
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(fixture.folder + "/out/Default.inf")) << "nothing is written on failure";
    }
}

} // namespace
