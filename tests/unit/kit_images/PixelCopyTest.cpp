/*
 * Runs TransparentCopy and CopyPixels on small pictures painted from rows of letters and compares
 * the outcome as letters again. Paint fills an image through SetRgbPixels and Letters reads it
 * back through GetPixel, so the expected rows stand top row first, left to right. Each table case
 * paints a new grey target, so no case sees pixels left by another. The last test covers images
 * without a picture, first as source and then as target.
 */
#include "kit/core/PixelCopy.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/core/PixelImage.h"

namespace {

// The four colours must stay distinct, because Letters finds the letter of a pixel by exact
// comparison.
constexpr Color KEY = MakeColor(255, 0, 128);
constexpr Color GREY = MakeColor(90, 90, 90);
constexpr Color RED = MakeColor(200, 0, 0);
constexpr Color BLUE = MakeColor(0, 0, 200);

// A picture from rows of letters: K the key colour, R red, B blue, . grey.
void Paint(CPixelImage& image, const std::vector<std::string>& rows)
{
    // The first row sets the width, so there must be at least one row and all rows must be equally
    // long.
    const int width = static_cast<int>(rows[0].size());
    std::vector<std::uint8_t> rgb;
    for (const std::string& row : rows) {
        for (char c : row) {
            const Color color = c == 'K' ? KEY : c == 'R' ? RED : c == 'B' ? BLUE : GREY;
            rgb.push_back(static_cast<std::uint8_t>(ColorRed(color)));
            rgb.push_back(static_cast<std::uint8_t>(ColorGreen(color)));
            rgb.push_back(static_cast<std::uint8_t>(ColorBlue(color)));
        }
    }
    image.SetRgbPixels(rgb.data(), width, static_cast<int>(rows.size()));
}

// Reverses Paint. A pixel of some other colour becomes '?', which no expected picture holds, so a
// blended colour fails the comparison.
std::vector<std::string> Letters(const CPixelImage& image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.Height(); ++y) {
        std::string row;
        for (int x = 0; x < image.Width(); ++x) {
            const Color c = image.GetPixel(x, y);
            row += c == KEY ? 'K' : c == RED ? 'R' : c == BLUE ? 'B' : c == GREY ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(TransparentCopy, CopiesTheCellScaledByNearestPixelAndLeavesTheKeyOut)
{
    // Two cells side by side; the right one is drawn.
    CPixelImage sheet;
    Paint(sheet, {"KKRB",
                  "KKKR"});
    struct Case {
        const char* what;
        // Left, top, right, bottom, with right and bottom excluded: {1, 1, 3, 3} covers columns 1
        // and 2 of rows 1 and 2.
        Rect dest;
        // {2, 0, 4, 2} is the right cell, "RB" over "KR". With {3, 1, 5, 3} just the pixel at (3,
        // 1) lies on the sheet, so one R arrives.
        Rect source;
        std::vector<std::string> expected;
    };
    // Targets 8 wide have rows without padding: a write past a row's edge would show in the next.
    const Case cases[] = {
        {"own size", {1, 1, 3, 3}, {2, 0, 4, 2}, {"........", ".RB.....", ".KR.....", "........"}},
        {"doubled", {0, 0, 4, 4}, {2, 0, 4, 2}, {"RRBB....", "RRBB....", "KKRR....", "KKRR...."}},
        {"halved", {4, 0, 5, 1}, {2, 0, 4, 2}, {"....R...", "........", "........", "........"}},
        {"past the target's corner", {7, 3, 9, 5}, {2, 0, 4, 2}, {"........", "........", "........", ".......R"}},
        {"left of the target", {-1, 0, 1, 2}, {2, 0, 4, 2}, {"B.......", "R.......", "........", "........"}},
        {"source beyond the sheet", {0, 0, 2, 2}, {3, 1, 5, 3}, {"R.......", "........", "........", "........"}},
        {"empty dest", {2, 2, 2, 4}, {2, 0, 4, 2}, {"........", "........", "........", "........"}},
    };
    for (const Case& c : cases) {
        CPixelImage target;
        Paint(target, {"........", "........", "........", "........"});
        TransparentCopy(target, c.dest, sheet, c.source, KEY);
        // The table shows the cell's K pixels, but the target keeps its grey there: "KKRR...." is
        // compared as "..RR....".
        std::vector<std::string> expected = c.expected;
        // The key colour marks pixels the copy must not have touched.
        for (std::string& row : expected)
            for (char& ch : row)
                ch = ch == 'K' ? '.' : ch;
        EXPECT_EQ(Letters(target), expected) << c.what;
    }
}

TEST(CopyPixels, CopiesTheWholePictureKeyColourIncludedWithinTheTarget)
{
    CPixelImage bar;
    Paint(bar, {"RKB",
                "BRK"});
    struct Case {
        const char* what;
        // Where the bar's top left corner lands; it may be negative. At {-1, -1} the bar's pixel
        // (1, 1), an R, falls on the target's (0, 0).
        Point at;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"inside", {1, 1}, {"....", ".RKB", ".BRK", "...."}},
        {"past the right and bottom", {2, 3}, {"....", "....", "....", "..RK"}},
        {"past the left and top", {-1, -1}, {"RK..", "....", "....", "...."}},
        {"wholly outside", {4, 0}, {"....", "....", "....", "...."}},
    };
    for (const Case& c : cases) {
        // 4 wide: rows without padding.
        CPixelImage target;
        Paint(target, {"....", "....", "....", "...."});
        CopyPixels(target, c.at, bar);
        // K is compared as it stands here, since CopyPixels takes no key colour and copies such
        // pixels like others.
        EXPECT_EQ(Letters(target), c.expected) << c.what;
    }
}

TEST(PixelCopy, PicturelessImagesAreLeftAlone)
{
    CPixelImage sheet;
    CPixelImage target;
    Paint(target, {"..", ".."});
    TransparentCopy(target, {0, 0, 2, 2}, sheet, {0, 0, 2, 2}, KEY);
    CopyPixels(target, {0, 0}, sheet);
    EXPECT_EQ(Letters(target), (std::vector<std::string>{"..", ".."}));
    // Now the target is the one without a picture, and neither call may give it one.
    CPixelImage empty;
    TransparentCopy(empty, {0, 0, 2, 2}, target, {0, 0, 2, 2}, KEY);
    CopyPixels(empty, {0, 0}, target);
    EXPECT_FALSE(empty.HasPicture());
}

}  // namespace
