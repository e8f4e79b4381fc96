/*
 * Tests what PaintPanel draws by giving it a surface that records the calls instead of showing
 * pixels. PaintFixture builds a layout, titles and made-up image sheets; a test then sets the
 * focus or presses a point, calls Paint and searches the recorded fills, cells, texts and lines.
 * FitText is tested separately with a measurer of fixed character width. Expected rectangles count
 * from the panel's own corner.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "flipdeck/core/PanelPaint.h"

namespace {

// Every character is 6 pixels wide; counts calls so a runaway loop shows.
class FixedWidthMeasurer : public TextMeasurer {
public:
    int MeasureWidth(const std::wstring& text) override
    {
        ++calls;
        return 6 * static_cast<int>(text.size());
    }
    int calls = 0;
};

struct FitCase {
    const wchar_t* text;
    int maxWidth;
    const wchar_t* expected;
};

TEST(PanelFitText, LongTitlesEndInDotsAndFit)
{
    // At 6 pixels a character, 108 holds 18 characters: "A title far too" has 15, and the three
    // dots fill the rest. In 60 there is room for ten, "..leadi" and three dots; without the
    // leading dots "leadi..." remains.
    const FitCase cases[] = {
        {L"Notes", 108, L"Notes"},
        {L"", 108, L""},
        {L"exactly 18 letters", 108, L"exactly 18 letters"},
        {L"A title far too long for a row", 108, L"A title far too..."},
        {L"..leading dots are dropped too", 60, L"leadi..."},
        {L"..............................", 108, L"..."},
        // "..." alone is wider than the limit: the loop still ends.
        {L"Calendar", 10, L"..."},
        {L"Calendar", 0, L"..."},
        {L"Calendar", -5, L"..."},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxWidth);
        FixedWidthMeasurer measurer;
        EXPECT_EQ(FitText(measurer, c.text, c.maxWidth), c.expected);
        // Leaves room for measuring once per character of the 30-character texts, with some to
        // spare.
        EXPECT_LE(measurer.calls, 40);
    }
}

// Records what the paint draws; sheets are given sizes and top-left colours.
class RecordingSurface : public PanelSurface {
public:
    struct Fill {
        Rect rect;
        Color color;
    };
    struct Cell {
        int sheet;
        Rect source;
        Rect dest;
        Color key;
    };
    struct Sheet {
        int width;
        int height;
        Color topLeft;
    };
    struct Text {
        std::wstring text;
        Rect rect;
        Color color;
    };
    struct Line {
        Point from;
        Point to;
        Color color;
        int width;
    };

    int MeasureWidth(const std::wstring& text) override { return 6 * static_cast<int>(text.size()); }
    void FillRect(const Rect& rect, Color color) override { fills.push_back({rect, color}); }
    void FrameRect(const Rect&, Color, int) override {}
    void DrawLine(Point from, Point to, Color color, int width) override { lines.push_back({from, to, color, width}); }
    void DrawText(const std::wstring& text, const Rect& rect, Color color) override
    {
        texts.push_back({text, rect, color});
    }
    // A sheet that a test did not register reports false, which is how missing images are
    // imitated.
    bool SheetSize(int sheet, int& width, int& height) override
    {
        auto it = sheets.find(sheet);
        if (it == sheets.end())
            return false;
        width = it->second.width;
        height = it->second.height;
        return true;
    }
    bool SheetTopLeftColor(int sheet, Color& color) override
    {
        auto it = sheets.find(sheet);
        if (it == sheets.end())
            return false;
        color = it->second.topLeft;
        return true;
    }
    void CopySheet(int, Point) override {}
    void DrawCell(int sheet, const Rect& source, const Rect& dest, Color key) override
    {
        cells.push_back({sheet, source, dest, key});
    }
    void DrawTaskIcon(int, Point) override {}

    bool Filled(const Rect& rect, Color color) const
    {
        for (const Fill& f : fills) {
            if (f.rect == rect && f.color == color)
                return true;
        }
        return false;
    }
    // The one drawing of a text, or null when it was not drawn exactly once.
    const Text* Drawn(const std::wstring& text) const
    {
        const Text* found = nullptr;
        for (const Text& t : texts) {
            if (t.text == text) {
                if (found)
                    return nullptr;
                found = &t;
            }
        }
        return found;
    }
    // Matches black lines only; a line in another colour counts as not drawn.
    bool DrewLine(Point from, Point to, int width) const
    {
        for (const Line& l : lines) {
            if (l.from == from && l.to == to && l.width == width && l.color == MakeColor(0, 0, 0))
                return true;
        }
        return false;
    }

    std::map<int, Sheet> sheets;
    std::vector<Fill> fills;
    std::vector<Cell> cells;
    std::vector<Text> texts;
    std::vector<Line> lines;
};

constexpr Color HIGHLIGHT = MakeColor(91, 143, 248);
// The two button sheets get different corner colours, so a cell drawn with the other sheet's key
// is noticed.
constexpr Color BUTTON_KEY = MakeColor(1, 2, 3);
constexpr Color FOCUS_KEY = MakeColor(4, 5, 6);

struct PaintFixture {
    explicit PaintFixture(const PanelSettings& settings, int tasks = 2, int scale = 1)
        : layout(ComputeLayout(settings, tasks, scale, 240 * scale, true))
    {
        for (int i = 0; i < tasks; ++i)
            titles.push_back(L"Task " + std::to_wstring(i));
        // Button cells are 20 by 20, which makes two columns and four rows, one row for each
        // button. The close icon sheet holds two cells of 16 side by side, the right one for the
        // pressed state.
        surface.sheets[SHEET_BUTTONS] = {40, 80, BUTTON_KEY};
        surface.sheets[SHEET_BUTTONS_FOCUSED] = {40, 80, FOCUS_KEY};
        surface.sheets[SHEET_CLOSE_ICON] = {32, 16, MakeColor(9, 9, 9)};
        surface.sheets[SHEET_COMMANDS] = {36, 72, MakeColor(8, 8, 8)};
        surface.sheets[SHEET_COMMANDS_FOCUSED] = {36, 72, MakeColor(7, 7, 7)};
    }
    void Paint()
    {
        PanelPaintInput in;
        in.layout = &layout;
        in.input = &input;
        in.titles = &titles;
        // The layout's window is placed on the screen, starting at x = 78 at scale 1; painting
        // needs the same size starting at 0.
        in.client = Rect{0, 0, layout.window.Width(), layout.window.Height()};
        // PaintPanel may change keyColor, so the fixture keeps it as a member for the tests to
        // read afterwards.
        PaintPanel(surface, in, keyColor);
    }
    PanelLayout layout;
    PanelInput input;
    std::vector<std::wstring> titles;
    RecordingSurface surface;
    Color keyColor = PANEL_DEFAULT_KEY_COLOR;
};

TEST(PanelPaint, KeyColourComesFromTheButtonSheets)
{
    PanelSettings noButtons;
    for (bool& shown : noButtons.showButton)
        shown = false;
    PaintFixture bare(noButtons);
    bare.Paint();
    EXPECT_EQ(bare.keyColor, PANEL_DEFAULT_KEY_COLOR);
    // The close icon and command sheets have corner colours of their own, but these must not be
    // used as the key.
    for (const auto& cell : bare.surface.cells)
        EXPECT_EQ(cell.key, PANEL_DEFAULT_KEY_COLOR);

    PaintFixture full{PanelSettings()};
    full.input.SetFocusIndex(1);
    full.Paint();
    // The focused sheet has another key, yet the colour left after painting is that of the plain
    // button sheet.
    EXPECT_EQ(full.keyColor, BUTTON_KEY);
    ASSERT_FALSE(full.surface.cells.empty());
    // The focused button is drawn first, with its own sheet's key and a grown fill.
    EXPECT_EQ(full.surface.cells[0].sheet, SHEET_BUTTONS_FOCUSED);
    EXPECT_EQ(full.surface.cells[0].key, FOCUS_KEY);
    // Minimize is button 1, so its cell starts one cell height, 20, down the sheet.
    EXPECT_EQ(full.surface.cells[0].source, (Rect{0, 20, 20, 40}));
    EXPECT_EQ(full.surface.cells[0].dest, full.layout.buttons[PANEL_BUTTON_MINIMIZE]);
    // The button's own rectangle is (118, 2)-(138, 22); the fill reaches one pixel further on each
    // side.
    EXPECT_TRUE(full.surface.Filled(Rect{117, 1, 139, 23}, HIGHLIGHT));
}

TEST(PanelPaint, PressedRowIsFilledAndItsTextInverted)
{
    PaintFixture f{PanelSettings()};
    f.input.ButtonDown(f.layout, Point{60, 70});  // second task row
    f.Paint();
    // The row spans (4, 64)-(158, 84). The fill starts 20 in from the left, beyond the task icon,
    // and ends at 138, short of the close icon at 142.
    EXPECT_TRUE(f.surface.Filled(Rect{24, 66, 138, 82}, HIGHLIGHT));
    struct Expected {
        const wchar_t* text;
        Rect rect;
        Color color;
    };
    // Title rectangles are 138 - 30 = 108 wide, the limit used in the FitText cases. Only the
    // pressed row's text is white.
    const Expected expected[] = {
        {L"Today", {30, 26, 138, 42}, MakeColor(0, 0, 0)},
        {L"Task 0", {30, 46, 138, 62}, MakeColor(0, 0, 0)},
        {L"Task 1", {30, 66, 138, 82}, MakeColor(255, 255, 255)},
        // The list's separator moves the options row's top up by S.
        {L"Option ...", {8, 85, 158, 106}, MakeColor(0, 0, 0)},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::string(e.text, e.text + std::wcslen(e.text)));
        const RecordingSurface::Text* drawn = f.surface.Drawn(e.text);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->rect, e.rect);
        EXPECT_EQ(drawn->color, e.color);
    }
    // The spelling without the space belongs to the focused options row, so it must not appear
    // here.
    EXPECT_EQ(f.surface.Drawn(L"Option..."), nullptr);
}

TEST(PanelPaint, ScaleTwoDoublesBandSeparatorTitlesAndIcons)
{
    // Today, two tasks and the options row under the button bar: T = 46, rows of 40.
    PaintFixture f{PanelSettings(), 2, 2};
    f.titles[1] = L"A title that only fits a row twice as wide as usual";
    f.input.SetFocusIndex(f.layout.OptionsFocus() + 1);
    f.Paint();
    // The band starts at T = 46 and is S = 2 high.
    EXPECT_TRUE(f.surface.Filled(Rect{0, 46, 325, 48}, PANEL_BLACK));
    // Three rows of 40 end at 46 + 120 = 166, and S more gives the separator at 168, the top of
    // the options row. The second line lies at 213, one below that row's bottom of 212.
    EXPECT_TRUE(f.surface.DrewLine(Point{8, 168}, Point{316, 168}, 2));
    EXPECT_TRUE(f.surface.DrewLine(Point{0, 213}, Point{324, 213}, 2));
    const RecordingSurface::Text* options = f.surface.Drawn(L"Option ...");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->rect, (Rect{16, 170, 316, 212}));

    // The long title is cut to 108·S: wider than 108 and still within 216.
    const auto title = std::find_if(f.surface.texts.begin(), f.surface.texts.end(),
                                    [](const auto& t) { return t.rect == Rect{60, 132, 276, 164}; });
    ASSERT_NE(title, f.surface.texts.end());
    ASSERT_GT(title->text.size(), 3u);
    EXPECT_EQ(title->text.substr(title->text.size() - 3), L"...");
    EXPECT_GT(6 * static_cast<int>(title->text.size()), 108);
    EXPECT_LE(6 * static_cast<int>(title->text.size()), 216);

    int closeIcons = 0;
    int focusedCommands = 0;
    for (const auto& cell : f.surface.cells) {
        if (cell.sheet == SHEET_CLOSE_ICON) {
            // Also checks the order: the first task's icon is drawn at 92 and the second's at 132,
            // below Today's row, which has none.
            EXPECT_EQ(cell.dest.top, 46 + 6 + 40 * (1 + closeIcons));
            ++closeIcons;
        }
        if (cell.sheet == SHEET_COMMANDS_FOCUSED) {
            // The image is inset by S = 2 from the icon's rectangle.
            EXPECT_EQ(cell.dest.left, f.layout.commandIcons[0].left + 2);
            ++focusedCommands;
        }
    }
    EXPECT_EQ(closeIcons, 2);
    EXPECT_EQ(focusedCommands, 1);
}

TEST(PanelPaint, PressedCloseIconUsesThePressedCell)
{
    PaintFixture f{PanelSettings()};
    f.input.ButtonDown(f.layout, Point{150, 50});  // first task's close icon
    f.Paint();
    bool found = false;
    for (const auto& cell : f.surface.cells) {
        if (cell.sheet == SHEET_CLOSE_ICON && cell.dest == (Rect{142, 46, 158, 62})) {
            EXPECT_EQ(cell.source, (Rect{16, 0, 32, 16}));
            // The key comes from the button sheet and not from the icon sheet's own corner colour.
            EXPECT_EQ(cell.key, BUTTON_KEY);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST(PanelPaint, FocusedOptionsAndCommandIconAreHighlighted)
{
    PaintFixture f{PanelSettings()};
    f.input.SetFocusIndex(f.layout.OptionsFocus());
    f.Paint();
    const RecordingSurface::Text* options = f.surface.Drawn(L"Option...");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->color, MakeColor(255, 255, 255));
    EXPECT_EQ(f.surface.Drawn(L"Option ..."), nullptr);

    PaintFixture g{PanelSettings()};
    // The first command icon follows the options row directly, so two further is icon 1.
    g.input.SetFocusIndex(g.layout.OptionsFocus() + 2);
    g.Paint();
    EXPECT_TRUE(g.surface.Filled(g.layout.commandIcons[1], HIGHLIGHT));
}

TEST(PanelPaint, MissingSheetsStillPaintFrameTextsAndFills)
{
    PaintFixture f{PanelSettings()};
    // Without sheets no cell can be drawn and no key colour read, so the default key stays, while
    // the pressed first task row is still filled.
    f.surface.sheets.clear();
    f.input.ButtonDown(f.layout, Point{60, 50});
    f.Paint();
    EXPECT_TRUE(f.surface.cells.empty());
    EXPECT_TRUE(f.surface.Filled(Rect{24, 46, 138, 62}, HIGHLIGHT));
    EXPECT_EQ(f.keyColor, PANEL_DEFAULT_KEY_COLOR);
}

}  // namespace
