/*
 * Drives the message box's opening and closing animation tick by tick and checks the frames it
 * yields. Start sets screen, box size and steps, with the frame empty at the screen centre;
 * OpeningTick grows it and ClosingTick shrinks it, each returning true once it is finished.
 * Recentre and MoveTo change the position in between.
 */
#include <gtest/gtest.h>

#include "kit/core/MessageBoxAnimation.h"

namespace {

struct Centre {
    int x2, y2;  // doubled, to compare odd sizes exactly
};
// Twice the centre is 2 * x + width, which stays an integer: x 2 and width 236 give 240, the full
// width of the screen.
Centre CentreOf(const MessageBoxFrame& f) { return {2 * f.x + f.width, 2 * f.y + f.height}; }

TEST(MessageBoxAnimation, OpensFromScreenCentreToFullSize)
{
    MessageBoxAnimation animation;
    animation.Start(240, 320, 236, 83, 12, 4);
    MessageBoxFrame frame = animation.Frame();
    EXPECT_EQ(frame.x, 120);
    EXPECT_EQ(frame.y, 160);
    EXPECT_EQ(frame.width, 0);
    EXPECT_EQ(frame.height, 0);

    int ticks = 0;
    int previousWidth = 0;
    while (!animation.OpeningTick(240)) {
        frame = animation.Frame();
        // The limit turns an animation that never finishes into a failure instead of an endless
        // loop.
        ASSERT_LT(++ticks, 100);
        EXPECT_GT(frame.width, previousWidth);
        previousWidth = frame.width;
        if (frame.width < 236) {
            // Still growing on both sides of the screen centre.
            EXPECT_EQ(CentreOf(frame).x2, 240);
            EXPECT_EQ(CentreOf(frame).y2, 320);
        }
    }
    // 83 / 8 rounds to ten growing ticks; the eleventh completes the height.
    EXPECT_EQ(ticks, 10);
    frame = animation.Frame();
    EXPECT_EQ(frame.width, 236);
    EXPECT_EQ(frame.height, 83);
    EXPECT_EQ(frame.x, 2);
    // Ten steps of 4 up from 160 put the top at 120, and the tick that completes the height leaves
    // it there. Exact centring would give (320 - 83) / 2 = 118.
    EXPECT_EQ(frame.y, 120);
    EXPECT_TRUE(animation.OpeningTick(240));
    EXPECT_EQ(animation.Frame().y, 120);
}

// Heights that are whole multiples of the height's step: the last tick grows the
// height to its size instead of cutting it short. The box still ends centred and
// on the screen.
TEST(MessageBoxAnimation, ABoxWhoseHeightLandsOnItsLastStepEndsCentred)
{
    struct Case {
        int screenWidth, screenHeight, width, height, stepX, stepY;
    };
    // A tick adds twice stepY to the height, so 120 / 8 and 240 / 16 both come to exactly 15 ticks
    // with nothing left over.
    const Case cases[] = {{240, 320, 236, 120, 8, 4}, {480, 640, 472, 240, 16, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        MessageBoxAnimation animation;
        animation.Start(c.screenWidth, c.screenHeight, c.width, c.height, c.stepX, c.stepY);
        for (int ticks = 0; !animation.OpeningTick(c.screenWidth); ++ticks)
            ASSERT_LT(ticks, 100);
        const MessageBoxFrame f = animation.Frame();
        EXPECT_EQ(f.x, (c.screenWidth - c.width) / 2);
        EXPECT_EQ(f.y, (c.screenHeight - c.height) / 2);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
    }
}

TEST(MessageBoxAnimation, ClosesToItsCentreAndEndsAfterSizeVanishes)
{
    MessageBoxAnimation animation;
    animation.Start(240, 320, 236, 83, 12, 4);
    // Recentre brings the box to full size at once, so closing starts from x 2, y 118 without any
    // opening ticks.
    animation.Recentre(240, 320);
    const Centre start = CentreOf(animation.Frame());
    // Each closing tick moves the corner by twice the steps, 24 and 8, and takes 48 and 16 off the
    // size. The fifth would make the width 44 - 48, which is held at 0.
    const MessageBoxFrame expected[] = {
        {26, 126, 188, 67}, {50, 134, 140, 51}, {74, 142, 92, 35}, {98, 150, 44, 19}, {122, 158, 0, 3}};
    for (const MessageBoxFrame& e : expected) {
        ASSERT_FALSE(animation.ClosingTick());
        const MessageBoxFrame f = animation.Frame();
        EXPECT_EQ(f.x, e.x);
        EXPECT_EQ(f.y, e.y);
        EXPECT_EQ(f.width, e.width);
        EXPECT_EQ(f.height, e.height);
        // At width 0 the corner has still moved its full 24, to 122, so the centre no longer
        // matches.
        if (f.width > 0) {
            EXPECT_EQ(CentreOf(f).x2, start.x2);
        }
    }
    // The remaining height of 3 is less than the 16 a tick removes, so the sixth tick ends the
    // animation.
    EXPECT_TRUE(animation.ClosingTick());
}

TEST(MessageBoxAnimation, DragAndRecentreMoveTheBox)
{
    MessageBoxAnimation animation;
    animation.Start(480, 640, 472, 166, 22, 8);
    while (!animation.OpeningTick(480)) {
    }
    animation.MoveTo(30, 40);
    EXPECT_EQ(animation.Frame().x, 30);
    EXPECT_EQ(animation.Frame().y, 40);

    // The screen is now turned on its side. Recentring discards the dragged position and gives x
    // 84, y 157.
    animation.Recentre(640, 480);
    const MessageBoxFrame f = animation.Frame();
    EXPECT_EQ(f.x, (640 - 472) / 2);
    EXPECT_EQ(f.y, (480 - 166) / 2);
    EXPECT_EQ(f.width, 472);
    EXPECT_EQ(f.height, 166);
}

// After a single tick the box is still small, yet Recentre makes it full size. The next opening
// tick reports completion and leaves x at (320 - 236) / 2 = 42.
TEST(MessageBoxAnimation, RecentreDuringOpeningFinishesIt)
{
    MessageBoxAnimation animation;
    animation.Start(240, 320, 236, 83, 12, 4);
    animation.OpeningTick(240);
    animation.Recentre(320, 240);
    EXPECT_TRUE(animation.IsFullSize());
    EXPECT_TRUE(animation.OpeningTick(320));
    EXPECT_EQ(animation.Frame().x, 42);
}

// Opening adds 8 to the height per tick and closing removes 16, so closing gains on opening even
// when both are applied in turn.
TEST(MessageBoxAnimation, ClosingWhileOpeningStillEnds)
{
    // A button released before the box is fully open runs both timers.
    MessageBoxAnimation animation;
    animation.Start(240, 320, 236, 83, 12, 4);
    animation.OpeningTick(240);
    animation.OpeningTick(240);
    int ticks = 0;
    bool ended = false;
    while (!ended) {
        ASSERT_LT(++ticks, 100);
        animation.OpeningTick(240);
        ended = animation.ClosingTick();
    }
}

}  // namespace
