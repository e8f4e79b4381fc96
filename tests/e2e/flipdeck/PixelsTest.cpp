// The painted panel on the screen: the black band, the list separator and the
// options line at their rows, long titles cut to the row's width, close icons
// in their rows, the focus highlights and the hold menu's place, all at the
// places the layout rules give for the screen's scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelRun.h"
#include "TextInk.h"

namespace {

const wchar_t LONG_TITLE[] = L"Quarterly inventory of the warehouse shelves and loading bays";

std::string Runs(const std::vector<std::pair<int, int>>& runs)
{
    std::string text;
    for (const auto& r : runs)
        text += "[" + std::to_string(r.first) + "," + std::to_string(r.second) + ") ";
    return text;
}

// Rows [from, to) of one column that are black, as half-open runs.
std::vector<std::pair<int, int>> BlackRuns(const ScreenCapture& shot, int x, int from, int to)
{
    std::vector<std::pair<int, int>> runs;
    for (int y = from; y < to; ++y) {
        if (shot.At(x, y) != PANEL_BLACK)
            continue;
        if (!runs.empty() && runs.back().second == y)
            runs.back().second = y + 1;
        else
            runs.push_back({y, y + 1});
    }
    return runs;
}

class PanelPixels : public PanelRun {
protected:
    void SetUp() override
    {
        PanelRun::SetUp();
        if (HasFatalFailure())
            return;
        // Front to back: the long title (task 0, row 1), then Alpha (task 1, row 2).
        StartWindows({L"Alpha", LONG_TITLE});
        OpenPanel();
    }
    void TearDown() override
    {
        if (HasFailure())
            e2e::SaveScreenBmp(e2e::ScratchPath(L"panel-pixels.bmp"));
        PanelRun::TearDown();
    }
    // A line S wide centred on y covers these rows.
    std::pair<int, int> LineRows(int y) const { return {y - m_s / 2, y - m_s / 2 + m_s}; }
};

TEST_F(PanelPixels, BandSeparatorAndOptionsLineAreTheOnlyBlackRows)
{
    const ScreenCapture shot = Shot();
    const int rows = 1 + m_tasks;
    // Between the title text and the close icons nothing else is drawn in black.
    const int x = 140 * m_s;
    const int separator = Row(rows - 1).bottom;
    const int optionsLine = OptionsRow().bottom + m_s / 2;
    const std::vector<std::pair<int, int>> expected = {
        {Top(), Top() + m_s}, LineRows(separator), LineRows(optionsLine)};
    const auto found = BlackRuns(shot, x, m_s, OptionsRow().bottom + m_s);
    EXPECT_EQ(Runs(found), Runs(expected)) << "column " << x;

    // The band runs the panel's full width.
    for (int bx = 0; bx < PANEL_WIDTH * m_s; bx += 3) {
        for (int y = Top(); y < Top() + m_s; ++y)
            EXPECT_EQ(shot.At(bx, y), PANEL_BLACK) << bx << "," << y;
    }
}

TEST_F(PanelPixels, LongTitleFillsTheRowsTextWidth)
{
    const ScreenCapture shot = Shot();
    const RECT text = RowText(1);
    const RECT dark = shot.BoundingBox(RECT{text.left, text.top, CloseIcon(0).left, text.bottom}, IsDark);
    ASSERT_FALSE(IsEmpty(dark)) << "no title drawn";
    // Cut to 108·S with its dots: it ends within the text rectangle, and less
    // than a few letters short of its end.
    EXPECT_LE(dark.right, text.right);
    EXPECT_GT(dark.right - text.left, 108 * m_s * 3 / 4) << Text(dark);
}

// The panel's texts in Tahoma Bold at the screen's scale: each is bold, lies in
// its cell with background all round, and is cut only where it must be, so a
// title that fits is drawn whole and a long one keeps the longest head that fits
// with its dots.
TEST_F(PanelPixels, TextsAreBoldWholeAndInsideTheirCells)
{
    const ScreenCapture shot = Shot();
    const TextStyle bold{13 * m_s, FW_BOLD, PANEL_BLACK};
    std::wstring head = LONG_TITLE;
    while (!head.empty() && TextWidth(head + L"...", bold, 16 * m_s) > 108 * m_s)
        head.pop_back();
    RECT options = OptionsRow();
    options.left += 4 * m_s;
    struct Case {
        std::wstring shown;
        RECT cell;
        int right;     // where the next picture or the row's end lies
        int bgColumn;  // a column of background left of the text
    };
    const Case cases[] = {
        {L"Today", RowText(0), Row(0).right, 26 * m_s},
        {head + L"...", RowText(1), CloseIcon(0).left, 26 * m_s},
        {L"Alpha", RowText(2), CloseIcon(1).left, 26 * m_s},
        {L"Option ...", options, options.right, 6 * m_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(e2e::Narrow(c.shown));
        const RECT area{c.cell.left - 2 * m_s, c.cell.top - 2 * m_s, c.right, c.cell.bottom + 2 * m_s};
        const RECT drawn = TextBox(shot, area, c.bgColumn);
        ASSERT_FALSE(IsEmpty(drawn)) << "no text drawn";
        EXPECT_GE(drawn.left, c.cell.left) << Text(drawn);
        EXPECT_LE(drawn.right, c.cell.right) << Text(drawn);
        EXPECT_GT(drawn.top, area.top) << Text(drawn);
        EXPECT_LT(drawn.bottom, area.bottom) << Text(drawn);
        // As wide as the text drawn here in Tahoma Bold; a synthesised bold's second
        // pass adds a pixel.
        const RECT whole = TextBox(ReferenceText(shot, c.bgColumn, c.shown, c.cell, bold), area, c.bgColumn);
        EXPECT_NEAR(drawn.left, whole.left, 1) << Text(drawn) << " against " << Text(whole);
        EXPECT_NEAR(drawn.right, whole.right, 2) << Text(drawn) << " against " << Text(whole);
        EXPECT_GT(InkOverRegular(shot, c.bgColumn, c.shown, c.cell, area, bold), 1.25) << "not bold";
    }
}

TEST_F(PanelPixels, CloseIconsSitInTheMiddleOfTheirRows)
{
    const ScreenCapture shot = Shot();
    for (int task = 0; task < m_tasks; ++task) {
        SCOPED_TRACE(task);
        const RECT icon = CloseIcon(task);
        const RECT row = Row(1 + task);
        // Above the list separator, which takes the last row's bottom S / 2 rows at S = 2.
        const RECT drawn = shot.BoundingBox(RECT{icon.left, row.top, icon.right, row.bottom - m_s / 2},
                                            [](COLORREF c) { return c != PANEL_WHITE; });
        ASSERT_FALSE(IsEmpty(drawn));
        // The picture is a disc centred in its 16·S cell.
        EXPECT_NEAR((drawn.top + drawn.bottom) / 2.0, icon.top + 8 * m_s, 1.0) << Text(drawn);
        EXPECT_NEAR((drawn.left + drawn.right) / 2.0, icon.left + 8 * m_s, 1.0) << Text(drawn);
    }
}

TEST_F(PanelPixels, FocusedOptionsRowAndCommandIconUseTheirHighlights)
{
    // From no focus: the Close button, Today, both tasks, the options row.
    for (int i = 0; i < 2 + m_tasks + 1; ++i)
        ASSERT_TRUE(e2e::RealKey("Down"));
    // The options row's fill is inset 3·S at the top and 2·S at the bottom.
    const int fillTop = OptionsRow().top + 3 * m_s, fillBottom = OptionsRow().bottom - 2 * m_s;
    const int x = 150 * m_s;
    ScreenCapture shot(RECT{0, 0, 0, 0});
    EXPECT_TRUE(WaitShot([&](const ScreenCapture& s) { return s.At(x, (fillTop + fillBottom) / 2) == PANEL_HIGHLIGHT; },
                         &shot))
        << "options row not highlighted";
    EXPECT_EQ(shot.At(x, fillTop), PANEL_HIGHLIGHT);
    EXPECT_NE(shot.At(x, fillTop - 1), PANEL_HIGHLIGHT);
    EXPECT_EQ(shot.At(x, fillBottom - 1), PANEL_HIGHLIGHT);
    EXPECT_NE(shot.At(x, fillBottom), PANEL_HIGHLIGHT);
    EXPECT_EQ(shot.At(5 * m_s, fillTop), PANEL_HIGHLIGHT);
    EXPECT_NE(shot.At(5 * m_s - 1, fillTop), PANEL_HIGHLIGHT);

    // The power icon, focused: white glyph on the highlight, none of its normal red.
    ASSERT_TRUE(e2e::RealKey("Down"));
    const RECT power = CommandIcon(PANEL_POWER);
    EXPECT_TRUE(WaitShot([&](const ScreenCapture& s) { return s.At(power.left, power.top) == PANEL_HIGHLIGHT; }, &shot))
        << "power icon not highlighted";
    const RECT inner{power.left + m_s, power.top + m_s, power.right - m_s, power.bottom - m_s};
    EXPECT_EQ(shot.Count(inner, [](COLORREF c) { return Near(c, RGB(0xd2, 0x3c, 0x26), 60); }), 0);
    EXPECT_GT(shot.Count(inner, [](COLORREF c) { return c == PANEL_WHITE; }), 8 * m_s * m_s);
    EXPECT_NE(shot.At(x, fillTop + m_s), PANEL_HIGHLIGHT) << "options row still highlighted";
}

TEST_F(PanelPixels, HoldMenuOpensAtTheRowsAnchor)
{
    const RECT row = Row(2);
    ASSERT_TRUE(e2e::RealPress(Centre(row)));
    HWND menu = nullptr;
    const bool shown = e2e::WaitUntil([&] {
        menu = ::FindWindowW(L"#32768", nullptr);
        return menu && ::IsWindowVisible(menu);
    }, 3000);
    e2e::RealRelease(Centre(row));
    ASSERT_TRUE(shown) << "no hold menu";
    const RECT rc = e2e::WindowRect(menu);
    // Right of the row's middle by 6·S, 2·S above its bottom; pushed left only
    // as far as the screen's edge asks.
    const POINT anchor = At((row.left + row.right) / 2 + 6 * m_s, row.bottom - 2 * m_s);
    EXPECT_EQ(rc.top, anchor.y);
    EXPECT_EQ(rc.left, std::min<LONG>(anchor.x, m_screen.cx - (rc.right - rc.left))) << Text(rc);
    e2e::RealKey("Escape");
}

}  // namespace
