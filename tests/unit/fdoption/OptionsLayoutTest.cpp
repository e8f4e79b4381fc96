/*
 * Checks that the computed positions of the option window's controls fit small screens at scale 1
 * and 2. For each screen the frame is computed first, the page area is derived from its tab
 * rectangle, and both pages are then laid out inside that area. The helpers check that controls
 * are not empty, stay inside and do not overlap; further checks ask for enough width for labels
 * and choices.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fdoption/core/OptionsLayout.h"

namespace {

bool Inside(const Rect& outer, const Rect& inner)
{
    // Shared edges count as inside, so a control may touch the border of its page.
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

bool Overlap(const Rect& a, const Rect& b)
{
    // Strict comparisons: a rectangle ending at x = 10 and one starting at x = 10 touch without
    // overlapping.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void ExpectFitted(const Rect& page, const std::vector<Rect>& controls)
{
    for (std::size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(i);
        // Tested on its own because an empty rectangle in a corner of the page would pass the
        // other two checks.
        EXPECT_FALSE(controls[i].IsEmpty());
        EXPECT_TRUE(Inside(page, controls[i]));
        // Starting at i + 1 looks at each pair once and never compares a control with itself.
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(Overlap(controls[i], controls[j])) << "with " << j;
    }
}

// The client area below the taskbar, and the tab control's headers and border.
TEST(OptionsLayout, BothPagesFitWithoutOverlapOnEveryScreen)
{
    struct Screen {
        int width, height, scale;
        int comboWidth;  // the closed list shows "3: minimize program" whole; the square is too narrow for it
    };
    for (const Screen s : {Screen{240, 320, 1, 120}, Screen{480, 640, 2, 240}, Screen{320, 240, 1, 120},
                           Screen{640, 480, 2, 240}, Screen{240, 240, 1, 100}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        // At 240x320 and scale 1 this leaves 294 pixels; at 480x640 and scale 2 it leaves 588.
        const int clientHeight = s.height - 26 * s.scale;
        const OptionsFrameLayout frame = ComputeOptionsFrame(s.width, clientHeight, s.scale);
        Rect client{0, 0, s.width, clientHeight};
        ExpectFitted(client, {frame.tab, frame.save, frame.close});

        Rect page = frame.tab;
        page.left += 4 * s.scale;
        page.right -= 4 * s.scale;
        page.top += 24 * s.scale;
        page.bottom -= 4 * s.scale;

        // "Hide", "Minimize" and "Keep" with their boxes, at 13 px in a font a little wider than Tahoma.
        const std::array<int, 3> flagWidths{{48 * s.scale, 75 * s.scale, 51 * s.scale}};
        const ExceptionPageLayout ex = ComputeExceptionPage(page, s.scale, flagWidths);
        ExpectFitted(page, {ex.list, ex.titleLabel, ex.titleEdit, ex.flags[0], ex.flags[1], ex.flags[2], ex.add, ex.remove});
        // Three lines of 16 pixels: 48 at scale 1 and 96 at scale 2.
        EXPECT_GE(ex.list.Height(), 3 * 16 * s.scale) << "room for a few lines";
        for (int i = 0; i < 3; ++i)
            EXPECT_GE(ex.flags[i].Width(), flagWidths[i]) << "the label of check box " << i << " is whole";

        const int gestureNameWidth = 76 * s.scale;  // "Tap and hold"
        const PanelPageLayout panel = ComputePanelPage(page, s.scale, gestureNameWidth);
        for (const Rect& name : panel.gestureNames)
            EXPECT_GE(name.Width(), gestureNameWidth) << "each gesture's name is whole";
        for (const Rect& combo : panel.gestureCombos)
            EXPECT_GE(combo.Width(), s.comboWidth) << "room for the longest choice";
        // Labels, check boxes, names and combo boxes go into one list, so overlaps between the
        // groups are found as well as those within a group.
        std::vector<Rect> controls{panel.panelLabel, panel.gestureLabel};
        controls.insert(controls.end(), panel.panelChecks.begin(), panel.panelChecks.end());
        controls.insert(controls.end(), panel.gestureNames.begin(), panel.gestureNames.end());
        controls.insert(controls.end(), panel.gestureCombos.begin(), panel.gestureCombos.end());
        ExpectFitted(page, controls);
    }
}

}  // namespace
