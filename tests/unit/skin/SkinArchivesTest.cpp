// The packed default skin read back with the kit's own readers, as the
// programs load it on a normal and on a high-resolution screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "SkinTestSupport.h"
#include "kit/core/AlphaMask.h"
#include "kit/core/AnsiCodePage.h"
#include "kit/core/DeviceProfile.h"
#include "kit/core/ImageArchive.h"
#include "kit/core/PixelImage.h"
#include "kit/core/SkinConfig.h"
#include "kit/core/SkinImageSet.h"
#include "kit/core/SoundScheme.h"

namespace {

// Keyed sheets carry this colour wherever a cell shows no art; the tests compare pixels with it
// exactly.
const Color KEY_COLOR = MakeColor(255, 0, 128);

// Sizes at scale 1, as the window layouts need them.
struct Picture {
    int id;
    int width;
    int height;
    // The sheet is cut into columns x rows equal cells; 1 x 1 means a picture used whole.
    int columns;
    int rows;
    // Whether the sheet has a key colour. Sheets without one skip the corner and cell checks.
    bool keyed;
    const char* role;
};

// Tests multiply width and height by the scale but leave the grid alone: id 3 is 40 x 80 in 2 x 4
// cells, so a cell is 20 x 20 at scale 1 and 40 x 40 at scale 2.
const Picture OPAQUE_PICTURES[] = {
    {12, 160, 22, 1, 1, false, "panel button bar: from (S, S) to the black band at 23S"},
    {3, 40, 80, 2, 4, true, "panel buttons: 20S cells, one per button rectangle"},
    {4, 40, 80, 2, 4, true, "focused panel buttons"},
    {11, 16, 16, 1, 1, false, "Today icon: 16S row content beside the text at 30S"},
    {5, 32, 16, 2, 1, true, "task close icon: 16S cells fill the close rectangle"},
    {2, 160, 20, 1, 1, false, "command bar: between the options row and the frame"},
    {7, 36, 72, 2, 4, true, "command icons: 18S cells fill an icon rectangle shrunk by S"},
    {8, 36, 72, 2, 4, true, "focused command icons"},
    {1, 240, 21, 1, 1, false, "monitor title, portrait and square: full frame width"},
    {0, 320, 21, 1, 1, false, "monitor title, landscape"},
    {10, 80, 21, 2, 1, true, "Terminate button: two halves, the button's height"},
};

struct MaskedPicture {
    int id;
    int width;
    int height;
    const char* source;
};

// These ids go to the archive unchanged at both scales, unlike the message box ids below.
const MaskedPicture MONITOR_MASKED[] = {
    {1, 64, 14, "gw-view-cpu"},
    {3, 64, 14, "gw-view-mem"},
    {5, 20, 18, "gw-corner"},
};

// The ids are even because the odd one after each belongs to scale 2: 6 becomes 7 there.
const MaskedPicture MESSAGE_ICONS[] = {
    {0, 18, 18, "mb-question"},
    {2, 18, 18, "mb-information"},
    {4, 18, 18, "mb-warning"},
    {6, 18, 18, "mb-error"},
};

// Three index and data pairs: opaque pictures, icons, and the icons' masks. An icon and its mask
// share one id.
struct MessageBoxFiles {
    std::wstring pictureIndex, pictureData, iconIndex, iconData, alphaIndex, alphaData;
};

// Runs each test once per scale, the parameter being 1 or 2. Config() builds the system and the
// config on first use, and the other helpers draw their paths and sizes from that one scale.
class PackedSkin : public ::testing::TestWithParam<int> {
protected:
    int Scale() const { return GetParam(); }

    // The skin as a program on a 240 x 320 or 480 x 640 screen sees it.
    CSkinConfig& Config()
    {
        // Later calls in the same test get the same config. The system is made first because the
        // config's constructor takes a reference to it.
        if (!m_config) {
            m_system = std::make_unique<InstalledProgram>(SkinOutFolder(), 240 * Scale(), 320 * Scale());
            m_config = std::make_unique<CSkinConfig>(*m_system, m_codePage, L"Default.inf");
        }
        return *m_config;
    }

    // Looks the paths up by name through Config(), so the scale is settled before any lookup. The
    // names are not uniform: the mask index is "bmsb32_alpindex", while the other two end in
    // "_index".
    MessageBoxFiles MessageBox()
    {
        CSkinConfig& config = Config();
        MessageBoxFiles files;
        files.pictureIndex = config.GetSkinFilePath(L"bmsb24_index", L"");
        files.pictureData = config.GetSkinFilePath(L"bmsb24", L"");
        files.iconIndex = config.GetSkinFilePath(L"bmsb32_index", L"");
        files.iconData = config.GetSkinFilePath(L"bmsb32", L"");
        files.alphaIndex = config.GetSkinFilePath(L"bmsb32_alpindex", L"");
        files.alphaData = config.GetSkinFilePath(L"bmsb32_alp", L"");
        return files;
    }

    // The message box's ids: n on a normal screen, n + 1 on a high-resolution one.
    int MessageBoxId(int id) const { return id + (Scale() == 2 ? 1 : 0); }

    // Width and height are given at scale 1 and multiplied here, but id must already be the one in
    // the archive. A failed ASSERT leaves only this helper, so the calling test goes on to its
    // next picture.
    void ExpectMaskedPicture(const std::wstring& index, const std::wstring& data, const std::wstring& alphaIndex,
                             const std::wstring& alphaData, int id, int width, int height)
    {
        CPixelImage image;
        CAlphaMask mask;
        // The picture loads before the mask because its size sets the mask's bound.
        ASSERT_TRUE(image.LoadFromArchive(index, id, data)) << "picture " << id;
        // A bound of twice the picture shows a record of the wrong size.
        const std::size_t twice = 2 * static_cast<std::size_t>(image.Width()) * image.Height();
        // A 64 x 14 picture has 896 pixels, so the bound is 1792 bytes. A mask record of 1000
        // bytes can then show up as a wrong Size() below instead of being hidden by a bound of
        // exactly 896.
        ASSERT_TRUE(mask.Load(alphaIndex, id, alphaData, twice)) << "mask " << id;
        EXPECT_EQ(image.Width(), width * Scale()) << "picture " << id;
        EXPECT_EQ(image.Height(), height * Scale()) << "picture " << id;
        EXPECT_EQ(mask.Size(), image.Width() * image.Height()) << "mask " << id;
    }

    CWindows1252CodePage m_codePage;
    std::unique_ptr<InstalledProgram> m_system;
    // Declared after m_system and so destroyed before it, which keeps the system alive for as long
    // as the config exists.
    std::unique_ptr<CSkinConfig> m_config;
};

TEST_P(PackedSkin, ScreenPicksTheScale)
{
    // Called for its effect: the scale is checked in the global g_nScreenScale after a config has
    // been built for this screen.
    Config();
    ASSERT_EQ(g_nScreenScale, Scale());
}

TEST_P(PackedSkin, EveryOpaquePictureOfThePanelAndTheMonitorLoadsAtItsSize)
{
    const SkinImageSet set = ResolveSkinImageSet(Config());
    for (const Picture& p : OPAQUE_PICTURES) {
        SCOPED_TRACE(p.role);
        CPixelImage image;
        ASSERT_TRUE(LoadOpaquePicture(set, p.id, image)) << "id " << p.id;
        // These are ASSERTs because the cell arithmetic and the pixel loops below rely on the
        // sizes being right.
        ASSERT_EQ(image.Width(), p.width * Scale());
        ASSERT_EQ(image.Height(), p.height * Scale());
        EXPECT_EQ(image.Width() % p.columns, 0);
        EXPECT_EQ(image.Height() % p.rows, 0);
        if (!p.keyed)
            continue;
        // The key is read from the sheet's top-left pixel, and every cell has art.
        EXPECT_EQ(image.GetPixel(0, 0), KEY_COLOR);
        const int cellWidth = image.Width() / p.columns, cellHeight = image.Height() / p.rows;
        for (int cell = 0; cell < p.columns * p.rows; ++cell) {
            // Cells are numbered row by row. In a 2-column sheet of 20 x 20 cells, cell 5 is
            // column 1 of row 2, so left is 20 and top is 40.
            const int left = cell % p.columns * cellWidth, top = cell / p.columns * cellHeight;
            int art = 0;
            // Each comparison adds 0 or 1, so art ends as the number of pixels in the cell that
            // differ from the key.
            for (int y = top; y < top + cellHeight; ++y)
                for (int x = left; x < left + cellWidth; ++x)
                    art += image.GetPixel(x, y) != KEY_COLOR;
            // More than an eighth of the cell must be art: a 20 x 20 cell has 400 pixels and needs
            // at least 51. An empty or nearly empty cell fails.
            EXPECT_GT(art, cellWidth * cellHeight / 8) << "cell " << cell;
        }
    }
}

TEST_P(PackedSkin, TerminateHalvesLeaveAMiddleToRepeat)
{
    CPixelImage image;
    ASSERT_TRUE(LoadOpaquePicture(ResolveSkinImageSet(Config()), 10, image));
    // The left half is the normal button, the right half the pressed one, and each has end pieces
    // of its own width. At scale 1 the sheet is 80 wide: half is 40, normal ends are 10 and
    // pressed ends are 80 / 4 - 2 = 18.
    const int s = Scale(), half = image.Width() / 2;
    const int normalEnds = 10 * s, pressedEnds = image.Width() / 4 - 2 * s;
    // The middles must have some width, here 40 - 20 = 20 and 40 - 36 = 4 columns; with none, the
    // loops below would compare nothing and pass.
    EXPECT_GT(half - 2 * normalEnds, 0);
    EXPECT_GT(pressedEnds, 0);
    EXPECT_GT(half - 2 * pressedEnds, 0);
    // The middle is repeated, so it must not change along a row.
    for (int y = 0; y < image.Height(); ++y) {
        // Each pixel is compared with the first middle pixel of its own row, so colours may still
        // change from row to row. At scale 1 this covers columns 10 to 29, and the pressed loop
        // covers 58 to 61.
        for (int x = normalEnds; x < half - normalEnds; ++x)
            ASSERT_EQ(image.GetPixel(x, y), image.GetPixel(normalEnds, y)) << x << ", " << y;
        for (int x = half + pressedEnds; x < image.Width() - pressedEnds; ++x)
            ASSERT_EQ(image.GetPixel(x, y), image.GetPixel(half + pressedEnds, y)) << x << ", " << y;
    }
}

TEST_P(PackedSkin, MonitorMaskedPicturesComeFromTheTwoImagedata32Lines)
{
    const SkinImageSet set = ResolveSkinImageSet(Config());
    // Equal paths would mean that both fields had been filled from the same line of the skin file.
    EXPECT_NE(set.maskedData, set.maskedIndex);
    for (const MaskedPicture& p : MONITOR_MASKED)
        ExpectMaskedPicture(set.maskedIndex, set.maskedData, set.alphaIndex, set.alphaData, p.id, p.width, p.height);
}

TEST_P(PackedSkin, MessageBoxPicturesAndIconsLoadFromItsSixFiles)
{
    const MessageBoxFiles files = MessageBox();
    // Ids and sizes at scale 1; MessageBoxId and Scale() turn them into what the archive holds for
    // this screen.
    const struct {
        int id, width, height;
    } pictures[] = {{0, 236, 20}, {2, 77, 25}, {4, 77, 25}, {6, 28, 14}};
    // Taken from picture 0 in the first loop and compared with the icons in the second, so the
    // loops must stay in this order. At scale 1 it is 20, which leaves room for icons 18 high.
    int titleHeight = 0;
    for (const auto& p : pictures) {
        CPixelImage image;
        ASSERT_TRUE(image.LoadFromArchive(files.pictureIndex, MessageBoxId(p.id), files.pictureData)) << p.id;
        EXPECT_EQ(image.Width(), p.width * Scale()) << p.id;
        EXPECT_EQ(image.Height(), p.height * Scale()) << p.id;
        if (p.id == 0)
            titleHeight = image.Height();
    }
    for (const MaskedPicture& icon : MESSAGE_ICONS) {
        ExpectMaskedPicture(files.iconIndex, files.iconData, files.alphaIndex, files.alphaData,
                            MessageBoxId(icon.id), icon.width, icon.height);
        EXPECT_LE(icon.height * Scale(), titleHeight) << "the icon sits in the title bar";
    }
}

// What AlphaBlendImage draws of a masked picture over a known background is
// the source drawing over that background, short by the blend's division by
// 256 and the two roundings down.
TEST_P(PackedSkin, MaskedPicturesBlendBackToTheirSourceColours)
{
    const SkinImageSet monitor = ResolveSkinImageSet(Config());
    const MessageBoxFiles box = MessageBox();
    // The table entry is kept for its source name, while id is the one to load: they differ for
    // message box icons at scale 2.
    struct Case {
        MaskedPicture picture;
        int id;
        std::wstring index, data, alphaIndex, alphaData;
    };
    std::vector<Case> cases;
    for (const MaskedPicture& p : MONITOR_MASKED)
        cases.push_back({p, p.id, monitor.maskedIndex, monitor.maskedData, monitor.alphaIndex, monitor.alphaData});
    for (const MaskedPicture& p : MESSAGE_ICONS)
        cases.push_back({p, MessageBoxId(p.id), box.iconIndex, box.iconData, box.alphaIndex, box.alphaData});
    // Black leaves just the picture's own share, white gives the background its largest share, and
    // the third has three different channels, so swapped ones show up.
    const Color backgrounds[] = {MakeColor(0, 0, 0), MakeColor(255, 255, 255), MakeColor(91, 143, 248)};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture.source);
        RgbaFile source;
        ASSERT_TRUE(ReadRgbaPng(RasterFolder() + "/" + c.picture.source + "@" + std::to_string(Scale()) + ".png",
                                source));
        CPixelImage picture;
        CAlphaMask mask;
        ASSERT_TRUE(picture.LoadFromArchive(c.index, c.id, c.data));
        // The bound is exactly one mask byte per pixel here; a wrong record size is the concern of
        // ExpectMaskedPicture.
        ASSERT_TRUE(mask.Load(c.alphaIndex, c.id, c.alphaData,
                              static_cast<std::size_t>(picture.Width()) * picture.Height()));
        // The loops below run over the source's size and read the target at the same places, so
        // the sizes must agree first.
        ASSERT_EQ(picture.Width(), source.width);
        ASSERT_EQ(picture.Height(), source.height);
        for (Color back : backgrounds) {
            const int backBytes[3] = {ColorRed(back), ColorGreen(back), ColorBlue(back)};
            std::vector<std::uint8_t> fill;
            for (int i = 0; i < source.width * source.height; ++i)
                fill.insert(fill.end(), backBytes, backBytes + 3);
            CPixelImage target;
            target.SetRgbPixels(fill.data(), source.width, source.height);
            // The target goes in filled with the background and comes out holding the blend, so
            // each background needs a new one.
            BlendMaskedPixels(target, picture, mask.Bytes(), std::size_t(mask.Size()));
            for (int y = 0; y < source.height; ++y) {
                for (int x = 0; x < source.width; ++x) {
                    const std::uint8_t* f = source.At(x, y);
                    const Color drawn = target.GetPixel(x, y);
                    const int got[3] = {ColorRed(drawn), ColorGreen(drawn), ColorBlue(drawn)};
                    for (int k = 0; k < 3; ++k) {
                        // Plain source-over with f[3] as alpha. Source 200 with alpha 128 over 91
                        // gives (200 * 128 + 91 * 127) / 255 = 145.7, so 143, 144 and 145 pass.
                        const double wanted = (f[k] * f[3] + backBytes[k] * (255.0 - f[3])) / 255.0;
                        // The tiny allowance covers floating-point error when the wanted value is
                        // a whole number; the result may fall short but not go over.
                        ASSERT_LE(got[k], wanted + 1e-9) << x << ", " << y << " channel " << k;
                        ASSERT_GT(got[k], wanted - 3) << x << ", " << y << " channel " << k;
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothScales, PackedSkin, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The suffix must be unique and made of letters and digits, as test
                             // names may hold no punctuation.
                             return "Scale" + std::to_string(info.param);
                         });

TEST(PackedSoundScheme, EveryEventPlaysAShortWaveFile)
{
    InstalledProgram program(SkinOutFolder(), 240, 320);
    CWindows1252CodePage codePage;
    for (const wchar_t* event : {L"success", L"error", L"warning"}) {
        const std::wstring path = GetEventSoundFile(program, codePage, event);
        ASSERT_FALSE(path.empty()) << "no sound for an event";
        std::string hostPath;
        // The kit returns a device path with backslashes, which the host's file stream needs as
        // forward slashes. The cast narrows each character to one byte, enough for a plain ASCII
        // path.
        for (wchar_t c : path)
            hostPath += c == L'\\' ? '/' : char(c);
        std::ifstream wav(hostPath, std::ios::binary);
        // The extra parentheses keep this from being parsed as the declaration of a function.
        std::vector<char> bytes((std::istreambuf_iterator<char>(wav)), std::istreambuf_iterator<char>());
        // A plain wave header takes 44 bytes, so more means there are samples. As an ASSERT it
        // also guards the reads of the first 16 bytes below.
        ASSERT_GT(bytes.size(), 44u) << hostPath;
        EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
        EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
        // 16-bit mono at 22050 Hz: under a second of sound.
        EXPECT_LT(bytes.size(), 44u + 22050u * 2u) << hostPath;
    }
}

} // namespace
