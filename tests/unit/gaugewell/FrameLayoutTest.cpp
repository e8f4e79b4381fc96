/*
 * Checks the geometry of the frame as plain arithmetic, without a window or a picture.
 * ComputeFrameLayout turns a shape, a scale and two picture sizes into rectangles, and the hit
 * tests map points back to parts of that layout. An empty ImageSize means that the picture isn't
 * loaded and default sizes apply. The remaining tests cover cutting a button picture into slices
 * and choosing a font height for a header label.
 */
#include <gtest/gtest.h>

#include "gaugewell/core/FrameLayout.h"

TEST(FrameLayout, FrameSpansTheScreenBelowTheTaskbarAndScales)
{
    struct Case {
        FrameShape shape;
        int scale;
        Rect frame;
    };
    const Case cases[] = {
        {FrameShape::Portrait, 1, {0, 26, 240, 294}},
        {FrameShape::Portrait, 2, {0, 52, 480, 588}},
        {FrameShape::Landscape, 1, {0, 26, 320, 214}},
        {FrameShape::Square, 1, {0, 26, 240, 214}},
    };
    for (const Case& c : cases) {
        const FrameLayout l = ComputeFrameLayout(c.shape, c.scale, ImageSize{}, ImageSize{});
        EXPECT_EQ(l.frame, c.frame);
        const int s = c.scale;
        const int w = c.frame.Width();
        const int h = c.frame.Height();
        // The parts are placed relative to the frame's own corner, not the screen. Portrait at
        // scale 1 has w = 240 and h = 294 - 26 = 268, which gives {156, 245, 239, 266}.
        EXPECT_EQ(l.terminate, (Rect{w - 84 * s, h - 23 * s, w - s, h - 2 * s}));
        // The list starts at 43 while the header band ends at 44, so the two share one unscaled
        // pixel row.
        EXPECT_EQ(l.list, (Rect{2 * s, 43 * s, w - 2 * s, h - 25 * s}));
        EXPECT_EQ(l.headerBand, (Rect{2 * s, 23 * s, w - 2 * s, 44 * s}));
        EXPECT_EQ(l.title, (Rect{0, 0, w, 27 * s}));
        EXPECT_EQ(l.corner, (Point{w - 26 * s, 4 * s}));
    }
}

TEST(FrameLayout, HeaderCellsOverlapByOnePixelAndWidenInLandscape)
{
    const FrameLayout p = ComputeFrameLayout(FrameShape::Portrait, 1, ImageSize{}, ImageSize{});
    EXPECT_EQ(p.processCell, (Rect{2, 23, 104, 44}));
    EXPECT_EQ(p.pidCell, (Rect{103, 23, 165, 44}));
    EXPECT_EQ(p.valueCell, (Rect{164, 23, 225, 44}));
    // Back at scale 1 the widths are 132, 87 and 86, against 102, 62 and 61 in portrait.
    const FrameLayout l = ComputeFrameLayout(FrameShape::Landscape, 2, ImageSize{}, ImageSize{});
    EXPECT_EQ(l.processCell.Width(), 264);
    EXPECT_EQ(l.pidCell.Width(), 174);
    EXPECT_EQ(l.valueCell.Width(), 172);
}

// With pictures the title takes the picture's height, 22 instead of 27, and the corner moves from
// (214, 4) to (217, 2).
TEST(FrameLayout, LoadedPicturesPlaceTitleAndCorner)
{
    const FrameLayout l = ComputeFrameLayout(FrameShape::Portrait, 1, ImageSize{240, 22, true}, ImageSize{20, 16, true});
    EXPECT_EQ(l.title, (Rect{0, 0, 240, 22}));
    EXPECT_EQ(l.corner, (Point{217, 2}));
}

TEST(FrameLayout, TapsFindTheirPart)
{
    const FrameLayout l = ComputeFrameLayout(FrameShape::Portrait, 1, ImageSize{}, ImageSize{});
    EXPECT_EQ(HitFramePart(l, Point{200, 250}), FramePart::Terminate);
    EXPECT_EQ(HitFramePart(l, Point{10, 30}), FramePart::Process);
    EXPECT_EQ(HitFramePart(l, Point{130, 30}), FramePart::Pid);
    EXPECT_EQ(HitFramePart(l, Point{200, 30}), FramePart::Value);
    // This point lies in the list area, which isn't a part of the frame that answers taps.
    EXPECT_EQ(HitFramePart(l, Point{100, 100}), FramePart::None);
    const Rect menu = MenuArrowHitRect(l, 1);
    EXPECT_EQ(menu, (Rect{94, 6, 112, 23}));
}

TEST(FrameLayout, ButtonSlicesFillTheWidthWithEndsAndMiddlePieces)
{
    // Source half 30 wide with ends of 10: middle piece 10; a 83-wide button.
    const std::vector<SlicePiece> pieces = SliceButton(156, 83, 30, 30, 10, 10);
    // The ends take 20 of 83 pixels and leave 63: six pieces of 10 and one of 3. Both ends come
    // first in the result, then the middle pieces from left to right; the last starts at 226 and
    // stops at 229, where the right end begins.
    ASSERT_EQ(pieces.size(), 2u + 6u + 1u);
    EXPECT_EQ(pieces[0].destX, 156);
    EXPECT_EQ(pieces[0].srcX, 30);
    EXPECT_EQ(pieces[1].destX, 156 + 83 - 10);
    EXPECT_EQ(pieces[1].srcX, 50);
    EXPECT_EQ(pieces[2].destX, 166);
    EXPECT_EQ(pieces[2].srcX, 40);
    EXPECT_EQ(pieces.back().destX, 166 + 60);
    EXPECT_EQ(pieces.back().width, 3);
    // Ends wider than the picture: no middle, no division by zero.
    EXPECT_EQ(SliceButton(0, 83, 0, 16, 10, 10).size(), 2u);
}

TEST(FrameLayout, HeaderLabelTakesTheLargestFontThatLeavesBackgroundOnBothSides)
{
    // A text 4.5 pixels wide per unit of height, as a sans-serif label is roughly.
    const auto width = [](int height) { return height * 9 / 2; };
    struct Case {
        int cellWidth;
        int scale;
        int expected;
    };
    const Case cases[] = {
        {61, 1, 12},  // 13 gives 58 > 57
        {86, 1, 13},  // fits as asked
        {122, 2, 25}, // 26 gives 117 > 114
        {30, 1, 10},  // nothing fits: the smallest allowed
    };
    for (const Case& c : cases) {
        // A cell of 61 leaves 61 - 4 = 57. Height 13 needs 58, height 12 needs 54, so 12 is
        // chosen.
        const int room = HeaderLabelRoom(Rect{100, 0, 100 + c.cellWidth, 21}, c.scale);
        EXPECT_EQ(room, c.cellWidth - 4 * c.scale);
        EXPECT_EQ(FitFontHeight(13 * c.scale, 10 * c.scale, room, width), c.expected) << c.cellWidth;
    }
}
