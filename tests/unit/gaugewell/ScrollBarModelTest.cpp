/*
 * Checks a scroll bar's geometry and its answers to taps, drags, timer ticks and keys, without any
 * window. A bar is given its strip, then its page and range, and the calls that can scroll return
 * the new position with a flag saying whether the owner has to be told. Pressing a button chooses
 * what is held, timer ticks repeat it, and releasing it completes the action. In the usual
 * 240-high strip the two 20-high arrows leave a track of 200, from which the expected thumb sizes
 * and positions are worked out.
 */
#include <gtest/gtest.h>

#include "gaugewell/core/ProcessListModel.h"
#include "gaugewell/core/ScrollBarModel.h"

namespace {

// A 14 x 240 strip at scale 1 holding range rows, page rows per page.
ScrollBarModel Bar(int range, int page, int height = 240)
{
    ScrollBarModel bar;
    bar.Create(Rect{0, 0, 14, height}, 1);
    bar.SetPage(page);
    bar.SetRange(range);
    return bar;
}

} // namespace

TEST(ScrollBar, ThumbAndFreeTrackFollowRangeAndPage)
{
    ScrollBarModel bar = Bar(30, 10);
    // 200 * 10 / 30 rounds down to 66, and the remaining 134 is the distance the thumb can travel.
    EXPECT_EQ(bar.ThumbLength(), 66);
    EXPECT_EQ(bar.FreeTrack(), 134);
    EXPECT_EQ(bar.ThumbRect(), (Rect{0, 20, 14, 86}));
    EXPECT_EQ(bar.UpBox(), (Rect{0, 0, 14, 20}));
    EXPECT_EQ(bar.DownBox(), (Rect{0, 220, 14, 240}));
}

TEST(ScrollBar, ArrowsMoveOneRowAndNotifyOnlyWhenMoving)
{
    ScrollBarModel bar = Bar(30, 10);
    ScrollChange c = bar.ScrollDown(1);
    EXPECT_TRUE(c.notify);
    EXPECT_EQ(c.position, 1);
    // Positions run from 0 to 30 - 10 = 20, so one row moves the thumb by 134 / 20, rounded down
    // to 6, below the arrow's 20.
    EXPECT_EQ(bar.ThumbTop(), 134 * 1 / 20 + 20);
    c = bar.ScrollDown(50);
    EXPECT_EQ(c.position, 20);
    // Scrolling to the last position puts the thumb one pixel beyond the end of the free track, at
    // 155.
    EXPECT_EQ(bar.ThumbTop(), 134 + 20 + 1);
    EXPECT_FALSE(bar.ScrollDown(1).notify); // already at the last position

    // A tap on the down arrow at the last position: nothing moves, nothing is sent.
    EXPECT_TRUE(bar.ButtonDown(Point{5, 230}));
    EXPECT_FALSE(bar.ButtonUp().notify);

    c = bar.ScrollUp(25);
    EXPECT_EQ(c.position, 0);
    EXPECT_EQ(bar.ThumbTop(), 20);
    EXPECT_FALSE(bar.ScrollUp(1).notify);
}

TEST(ScrollBar, HeldArrowRepeatsOnTimerAndOnceMoreOnRelease)
{
    ScrollBarModel bar = Bar(30, 10);
    EXPECT_TRUE(bar.ButtonDown(Point{5, 225}));
    EXPECT_TRUE(bar.DownPressed());
    for (int tick = 1; tick <= 3; ++tick)
        EXPECT_EQ(bar.Timer().position, tick);
    // The press alone moves nothing. Three ticks give positions 1 to 3, and the release adds one
    // more step, so a short tap without any tick still moves one row.
    EXPECT_EQ(bar.ButtonUp().position, 4);
    EXPECT_FALSE(bar.DownPressed());
    EXPECT_FALSE(bar.Timer().notify);
}

TEST(ScrollBar, TrackTapsMoveTenRowsOrToTheEnd)
{
    ScrollBarModel bar = Bar(30, 10);
    EXPECT_TRUE(bar.ButtonDown(Point{5, 200})); // below the thumb
    EXPECT_TRUE(bar.PageDownPressed());
    // Like the arrows, the track acts on release. The thumb then starts at 134 * 10 / 20 + 20 = 87
    // and ends at 153, so the next tap at 210 is still below it.
    EXPECT_EQ(bar.ButtonUp().position, 10);
    bar.ButtonDown(Point{5, 210});
    EXPECT_EQ(bar.ButtonUp().position, 20); // only ten remained
    bar.ButtonDown(Point{5, 25});            // above the thumb
    EXPECT_TRUE(bar.PageUpPressed());
    EXPECT_EQ(bar.ButtonUp().position, 10);
}

TEST(ScrollBar, DraggingThumbPastTheTrackEndsAtTheLastPosition)
{
    ScrollBarModel bar = Bar(30, 10);
    // The return value tells the caller whether to start the repeat timer. A drag follows the
    // pointer and needs none.
    EXPECT_FALSE(bar.ButtonDown(Point{5, 40})); // on the thumb: no timer
    EXPECT_TRUE(bar.Dragging());
    ScrollChange c = bar.MouseMove(Point{5, 40 + 67});
    EXPECT_TRUE(c.notify);
    // The free track is shared among 21 positions: a drag of 67 gives 21 * 67 / 134 = 10, rounded
    // down. The full 134 would give 21, so the result has to be held at 20.
    EXPECT_EQ(c.position, 21 * 67 / 134);
    c = bar.MouseMove(Point{5, 400});
    EXPECT_EQ(c.position, 20);
    EXPECT_EQ(bar.ThumbTop(), 1 + 20 + 134);
    c = bar.MouseMove(Point{5, -300});
    EXPECT_EQ(c.position, 0);
    EXPECT_EQ(bar.ThumbTop(), 20);
    bar.ButtonUp();
    // Releasing the button ends the drag; without that, any later pointer movement would go on
    // scrolling.
    EXPECT_FALSE(bar.MouseMove(Point{5, 100}).notify);
}

TEST(ScrollBar, DegenerateRangesKeepPositionZeroAndThumbAtTop)
{
    struct Case {
        const char* name;
        int range;
        int page;
        int height;
    };
    const Case cases[] = {
        {"range equals page", 10, 10, 240},
        {"range below page", 3, 10, 240},
        {"no rows", 0, 10, 240},
        {"strip shorter than its arrows", 30, 10, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollBarModel bar = Bar(c.range, c.page, c.height);
        bar.ScrollDown(1);
        bar.ScrollUp(1);
        // The press aims at the top edge of the thumb so that the move after it is a drag. When
        // there is no thumb to hit, it falls back to the top of the strip.
        bar.ButtonDown(bar.ThumbRect().IsEmpty() ? Point{5, 0} : Point{5, bar.ThumbRect().top});
        bar.MouseMove(Point{5, 500});
        bar.ButtonUp();
        EXPECT_GE(bar.Position(), 0);
        // With fewer rows than a page the difference is negative, so the highest allowed position
        // is taken as 0.
        EXPECT_LE(bar.Position(), std::max(0, c.range - c.page));
        if (c.range <= c.page) {
            EXPECT_EQ(bar.Position(), 0);
            EXPECT_EQ(bar.ThumbTop(), bar.ArrowHeight());
        }
    }
}

TEST(ScrollBar, ShrunkRangeKeepsThePositionOrMovesToTheLastPage)
{
    ScrollBarModel bar = Bar(30, 10);
    bar.ScrollDown(15);
    // SetRange returns true only when the position had to change. Position 15 is still valid for
    // 25 rows, where it is the last one, but 20 rows allow at most 10.
    EXPECT_FALSE(bar.SetRange(40));
    EXPECT_EQ(bar.Position(), 15);
    EXPECT_FALSE(bar.SetRange(25));
    EXPECT_EQ(bar.Position(), 15);
    // The thumb follows the new range: 10 of 25 rows leave a free track of 120.
    EXPECT_EQ(bar.ThumbTop(), 120 * 15 / 15 + 20);
    EXPECT_TRUE(bar.SetRange(20));
    EXPECT_EQ(bar.Position(), 10);
    EXPECT_TRUE(bar.SetRange(8));
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.ThumbTop(), 20);
    EXPECT_FALSE(bar.ScrollUp(3).notify);
}

TEST(ScrollBar, RemovingRowsDropsTheBarOnceRowsFitOnAPage)
{
    ScrollBarModel bar = Bar(12, 10);
    // True means that the bar is still needed: 11 rows exceed a page of 10, but 10 rows fit.
    EXPECT_TRUE(bar.DecrementRange());
    EXPECT_FALSE(bar.DecrementRange());
}

TEST(ScrollBar, KeysMoveOneRow)
{
    ScrollBarModel bar = Bar(30, 10);
    EXPECT_EQ(bar.KeyDown(KEY_DOWN).position, 1);
    EXPECT_EQ(bar.KeyDown(KEY_UP).position, 0);
    // A key other than the two arrows neither moves the bar nor notifies.
    EXPECT_FALSE(bar.KeyDown(0x41).notify);
}
