/*
 * Checks the message box's geometry and the decisions around it: text, tick box and button
 * rectangles, box size, icon choice, animation steps, hit testing and the result code. LayOut
 * fills the input for a scale of 1 or 2 and runs the layout with a fake text measurer, so the
 * expected numbers do not depend on fonts. Hit tests then work on a finished layout, while the
 * icon, step and result functions are called directly.
 */
#include <gtest/gtest.h>

#include "kit/core/MessageBoxLayout.h"

namespace {

// Wraps nothing itself: reports the block size the test asks for.
class FakeMeasurer : public ITextMeasurer {
public:
    // The sizes are taken as given and not scaled, so a test at scale 2 that depends on text
    // height passes 26 itself.
    FakeMeasurer(int lines, int widestLine, int lineHeight = 13, int tickLabelWidth = 100)
        : m_lines(lines), m_widest(widestLine), m_lineHeight(lineHeight), m_tickLabel(tickLabelWidth) {}
    Rect MeasureWrapped(const std::wstring& text, const Rect& bounds) override
    {
        // The tick box label is recognised by its text, which lets a test give it a width
        // different from the message's.
        if (text == MSGBOX_TICK_LABEL)
            return Rect{bounds.left, bounds.top, bounds.left + m_tickLabel, bounds.top + m_lineHeight};
        // The block starts at the bounds' left edge and ignores their width, so centring the text
        // is left to the layout.
        return Rect{bounds.left, bounds.top, bounds.left + m_widest, bounds.top + m_lines * m_lineHeight};
    }
    int MeasureLineHeight(const std::wstring&) override { return m_lineHeight; }

private:
    int m_lines;
    int m_widest;
    int m_lineHeight;
    int m_tickLabel;
};

// The measurer is taken by value so that callers can pass a temporary; the layout needs a
// modifiable object because the measuring methods are not const.
MessageBoxLayout LayOut(int scale, unsigned style, bool tickBox, FakeMeasurer measurer)
{
    MessageBoxLayoutInput input;
    input.scale = scale;
    input.titleHeight = 20 * scale;
    input.buttonHeight = 25 * scale;
    input.style = style;
    input.showTickBox = tickBox;
    input.text = L"Terminate this process?";
    return ComputeMessageBoxLayout(input, measurer);
}

TEST(MessageBoxLayout, OneLineTextSitsUnderTheTitleWithButtonsBelowIt)
{
    // From the top: title 20, gap 10, text 30 to 43, gap 5, button 48 to 73, margin 10, which
    // makes a height of 83. The button is 77 wide, so its left edge is (236 - 77) / 2 = 79,
    // rounded down.
    const MessageBoxLayout layout = LayOut(1, MB_STYLE_OK, false, FakeMeasurer(1, 100));
    EXPECT_EQ(layout.textRect.top, 30);
    EXPECT_EQ(layout.textRect.bottom, 43);
    EXPECT_TRUE(layout.singleLine);
    ASSERT_EQ(layout.buttons.size(), 1u);
    EXPECT_EQ(layout.buttons[0].rect, (Rect{79, 48, 156, 73}));
    EXPECT_EQ(layout.width, 236);
    EXPECT_EQ(layout.height, 83);
    EXPECT_EQ(layout.stepX, 12);
    EXPECT_EQ(layout.stepY, 4);
}

// Three lines of 13 reach from 30 to 69, and a width of 100 starts at (236 - 100) / 2 = 68. At
// scale 2 the box is 472 wide, and the odd remainder of 71 puts the left edge at 35.
TEST(MessageBoxLayout, TextBlockIsCentredAndWrappedTextIsNotSingleLine)
{
    MessageBoxLayout layout = LayOut(1, MB_STYLE_OK, false, FakeMeasurer(3, 100));
    EXPECT_EQ(layout.textRect, (Rect{68, 30, 168, 69}));
    EXPECT_FALSE(layout.singleLine);

    layout = LayOut(2, MB_STYLE_OK, false, FakeMeasurer(2, 401, 26));
    EXPECT_EQ(layout.textRect.left, (472 - 401) / 2);
    EXPECT_EQ(layout.textRect.Width(), 401);
    EXPECT_EQ(layout.textRect.top, 60);
}

// The icon bits must not affect the buttons, and the unknown button set 0x0F falls back to a lone
// OK.
TEST(MessageBoxLayout, ButtonsOfEachStyleAndScale)
{
    struct Case {
        unsigned style;
        std::vector<int> ids;
        std::vector<std::wstring> labels;
    };
    const Case cases[] = {
        {MB_STYLE_OK | MB_STYLE_ICONINFORMATION, {1}, {L"OK"}},
        {0x0F, {1}, {L"OK"}},
        {MB_STYLE_OKCANCEL, {1, 2}, {L"OK", L"Cancel"}},
        {MB_STYLE_YESNO | 0x20, {6, 7}, {L"Yes", L"No"}},
        {MB_STYLE_RETRYCANCEL, {4, 2}, {L"Retry", L"Cancel"}},
    };
    for (int scale : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "style " << c.style << " scale " << scale);
            const MessageBoxLayout layout = LayOut(scale, c.style, false, FakeMeasurer(1, 50, 13 * scale));
            ASSERT_EQ(layout.buttons.size(), c.ids.size());
            // A single button at scale 2 starts at (472 - 154) / 2 = 159, not at twice 79, because
            // the halving at scale 1 rounds down. Pairs scale exactly: 38 + 77 + 6 = 121, with 38
            // left over on the right.
            const std::vector<int> lefts =
                c.ids.size() == 1 ? std::vector<int>{scale == 1 ? 79 : 159} : std::vector<int>{38 * scale, 121 * scale};
            for (size_t i = 0; i < c.ids.size(); ++i) {
                EXPECT_EQ(layout.buttons[i].id, c.ids[i]);
                EXPECT_EQ(layout.buttons[i].label, c.labels[i]);
                EXPECT_EQ(layout.buttons[i].rect.left, lefts[i]);
                EXPECT_EQ(layout.buttons[i].rect.Width(), 77 * scale);
                EXPECT_EQ(layout.buttons[i].rect.Height(), 25 * scale);
            }
        }
    }
}

// Exact positions are not fixed here, only the rules: ids in order, a gap between neighbours, no
// empty button, and equal margins left and right.
TEST(MessageBoxLayout, ThreeButtonStylesFitSideBySideInsideTheBox)
{
    const std::pair<unsigned, std::vector<int>> cases[] = {{MB_STYLE_ABORTRETRYIGNORE, {3, 4, 5}},
                                                           {MB_STYLE_YESNOCANCEL, {6, 7, 2}}};
    for (int scale : {1, 2}) {
        for (const auto& [style, ids] : cases) {
            const MessageBoxLayout layout = LayOut(scale, style, false, FakeMeasurer(1, 50));
            ASSERT_EQ(layout.buttons.size(), 3u);
            int previousRight = 0;
            for (size_t i = 0; i < 3; ++i) {
                const Rect& r = layout.buttons[i].rect;
                EXPECT_EQ(layout.buttons[i].id, ids[i]);
                EXPECT_GT(r.left, previousRight);
                EXPECT_FALSE(r.IsEmpty());
                previousRight = r.right;
            }
            EXPECT_LT(previousRight, layout.width);
            EXPECT_EQ(layout.buttons[0].rect.left, layout.width - previousRight);
        }
    }
}

TEST(MessageBoxLayout, TickBoxRowSitsBetweenTextAndButtons)
{
    for (int scale : {1, 2}) {
        const MessageBoxLayout layout = LayOut(scale, MB_STYLE_YESNO, true, FakeMeasurer(1, 100, 13 * scale));
        // The row takes over the 5-pixel gap below the text and the buttons follow it directly, so
        // the box grows by just the row's height: 83 + 25 = 108 at scale 1.
        const int row = layout.textRect.bottom + 5 * scale;
        EXPECT_EQ(layout.tickBoxRect, (Rect{layout.textRect.left, row, 231 * scale, row + 25 * scale}));
        EXPECT_EQ(layout.buttons[0].rect.top, row + 25 * scale);
        EXPECT_EQ(layout.height, 83 * scale + 25 * scale);
    }
}

// Under a narrow text the tick box row would leave its label no room before the
// right margin: the row starts as far left as the label needs, never left of the
// text's margin.
TEST(MessageBoxLayout, TickBoxRowMovesLeftOnlyAsFarAsItsLabelNeeds)
{
    struct Case {
        int scale, textWidth, labelWidth, left;
    };
    // The row needs 20 pixels per scale before its label and ends at 231 per scale. In the second
    // case centring gives 98, but 98 + 20 + 136 passes 231, so the row moves back to 75. In the
    // last case 231 - 20 - 220 is negative and the text margin of 15 applies.
    const Case cases[] = {
        {1, 100, 136, 68},       // fits under the text: (236 - 100) / 2
        {1, 40, 136, 75},        // 231 - 20 - 136
        {2, 80, 272, 150},       // 462 - 40 - 272
        {1, 40, 220, 15},        // wider than the row can hold: the text margin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textWidth);
        const MessageBoxLayout layout =
            LayOut(c.scale, MB_STYLE_YESNO, true, FakeMeasurer(1, c.textWidth, 13 * c.scale, c.labelWidth));
        EXPECT_EQ(layout.tickBoxRect.left, c.left);
        EXPECT_EQ(layout.tickBoxRect.right, 231 * c.scale);
    }
}

// Entries come in pairs, the high-resolution one directly after the normal one. Button bits are
// ignored, so 0x41 gives the same entry as 0x40, and the icon bits are matched as a whole, so 0x50
// gets the default 0.
TEST(MessageBoxLayout, IconEntryFollowsIconClassAndResolution)
{
    const std::pair<unsigned, int> cases[] = {
        {0x24, 0}, {0x00, 0}, {0x40, 2}, {0x41, 2}, {0x30, 4}, {0x10, 6}, {0x50, 0}};
    for (const auto& [style, id] : cases) {
        EXPECT_EQ(MessageBoxIconId(style, false), id) << style;
        EXPECT_EQ(MessageBoxIconId(style, true), id + 1) << style;
    }
}

// The shorter side moves by 4 per scale and the longer side in proportion, so both finish at about
// the same time. An odd result is raised to the next even number: 4 * 236 / 100 = 9 becomes 10.
// When the height is 0, both sides get the base step.
TEST(MessageBoxLayout, AnimationStepsMatchTheLongerSide)
{
    struct Case {
        int width, height, scale, stepX, stepY;
    };
    const Case cases[] = {
        {236, 83, 1, 12, 4},    // 944 / 83 = 11, raised to even
        {472, 166, 2, 22, 8},   // 3776 / 166 = 22
        {236, 236, 1, 4, 4},
        {100, 300, 1, 4, 12},
        {236, 100, 1, 10, 4},   // 9 raised to 10
        {236, 0, 1, 4, 4},      // degenerate size never divides by zero
    };
    for (const Case& c : cases) {
        const AnimationSteps steps = ComputeAnimationSteps(c.width, c.height, c.scale);
        EXPECT_EQ(steps.x, c.stepX) << c.width << "x" << c.height;
        EXPECT_EQ(steps.y, c.stepY) << c.width << "x" << c.height;
    }
}

TEST(MessageBoxLayout, HitTestPrefersTitleThenTickBoxThenFirstButton)
{
    MessageBoxLayout layout = LayOut(1, MB_STYLE_YESNO, true, FakeMeasurer(1, 100));
    const Rect yes = layout.buttons[0].rect;
    const Rect no = layout.buttons[1].rect;
    const Rect tick = layout.tickBoxRect;
    struct Case {
        Point p;
        MessageBoxHitKind kind;
        int index;
    };
    // The title includes its bottom row, 20, while the other rectangles exclude their right and
    // bottom edges: a tap at yes.right misses, one at yes.right - 1 hits. The index is -1 for
    // anything that is not a button.
    const Case cases[] = {
        {{5, 0}, MessageBoxHitKind::TitleBar, -1},
        {{200, 20}, MessageBoxHitKind::TitleBar, -1},  // the title's last row is inclusive
        {{200, 21}, MessageBoxHitKind::None, -1},
        {{tick.left, tick.top}, MessageBoxHitKind::TickBox, -1},
        {{tick.right, tick.top}, MessageBoxHitKind::None, -1},
        {{yes.left, yes.top}, MessageBoxHitKind::Button, 0},
        {{yes.right - 1, yes.bottom - 1}, MessageBoxHitKind::Button, 0},
        {{yes.right, yes.top}, MessageBoxHitKind::None, -1},
        {{no.left + 1, no.top + 1}, MessageBoxHitKind::Button, 1},
        {{no.left, no.bottom}, MessageBoxHitKind::None, -1},
    };
    for (const Case& c : cases) {
        const MessageBoxHit hit = HitTestMessageBox(layout, 20, true, c.p);
        EXPECT_EQ(hit.kind, c.kind) << c.p.x << "," << c.p.y;
        EXPECT_EQ(hit.buttonIndex, c.index) << c.p.x << "," << c.p.y;
    }
    // A hidden tick box row does not take taps.
    EXPECT_EQ(HitTestMessageBox(layout, 20, false, {tick.left, tick.top}).kind, MessageBoxHitKind::None);
}

// The low bits carry the button's id. A visible tick box adds 0x10 when ticked and 0x20 when not,
// so No, id 7, gives 0x17 or 0x27; a hidden one adds nothing, whatever its state.
TEST(MessageBoxLayout, ResultCarriesButtonIdAndTickBits)
{
    const std::vector<MessageBoxButton> yesNo = MessageBoxButtonsForStyle(MB_STYLE_YESNO);
    struct Case {
        int pressed;
        bool tickBox, ticked;
        int result;
    };
    // An index outside the two buttons, -1 or 2, counts as id 1, and the tick bits are still
    // added: 0x21.
    const Case cases[] = {
        {1, false, false, 7},  {1, false, true, 7},   {1, true, true, 0x17}, {1, true, false, 0x27},
        {0, true, true, 0x16}, {-1, false, false, 1}, {2, false, false, 1},  {-1, true, false, 0x21},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeMessageBoxResult(yesNo, c.pressed, c.tickBox, c.ticked), c.result) << c.pressed;
    // The ticked picture starts at half the given width, the unticked one at 0.
    EXPECT_EQ(TickBoxSourceX(40, true), 20);
    EXPECT_EQ(TickBoxSourceX(40, false), 0);
}

}  // namespace
