#include <gtest/gtest.h>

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

    int MeasureWidth(const std::wstring& text) override { return 6 * static_cast<int>(text.size()); }
    void FillRect(const Rect& rect, Color color) override { fills.push_back({rect, color}); }
    void FrameRect(const Rect&, Color, int) override {}
    void DrawLine(Point, Point, Color, int) override {}
    void DrawText(const std::wstring& text, const Rect&, Color color) override { texts[text] = color; }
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

    std::map<int, Sheet> sheets;
    std::vector<Fill> fills;
    std::vector<Cell> cells;
    std::map<std::wstring, Color> texts;
};

constexpr Color HIGHLIGHT = MakeColor(91, 143, 248);
constexpr Color BUTTON_KEY = MakeColor(1, 2, 3);
constexpr Color FOCUS_KEY = MakeColor(4, 5, 6);

struct PaintFixture {
    explicit PaintFixture(const PanelSettings& settings, int tasks = 2)
        : layout(ComputeLayout(settings, tasks, 1, 240, true)), titles(tasks, L"Task")
    {
        surface.sheets[SHEET_BUTTONS] = {40, 80, BUTTON_KEY};
        surface.sheets[SHEET_BUTTONS_FOCUSED] = {40, 80, FOCUS_KEY};
        surface.sheets[SHEET_CLOSE_ICON] = {32, 16, MakeColor(9, 9, 9)};
        surface.sheets[SHEET_COMMANDS] = {36, 72, MakeColor(8, 8, 8)};
    }
    void Paint()
    {
        PanelPaintInput in;
        in.layout = &layout;
        in.input = &input;
        in.titles = &titles;
        in.client = Rect{0, 0, layout.window.Width(), layout.window.Height()};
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
    for (const auto& cell : bare.surface.cells)
        EXPECT_EQ(cell.key, PANEL_DEFAULT_KEY_COLOR);

    PaintFixture full{PanelSettings()};
    full.input.SetFocusIndex(1);
    full.Paint();
    EXPECT_EQ(full.keyColor, BUTTON_KEY);
    ASSERT_FALSE(full.surface.cells.empty());
    // The focused button is drawn first, with its own sheet's key and a grown fill.
    EXPECT_EQ(full.surface.cells[0].sheet, SHEET_BUTTONS_FOCUSED);
    EXPECT_EQ(full.surface.cells[0].key, FOCUS_KEY);
    EXPECT_EQ(full.surface.cells[0].source, (Rect{0, 20, 20, 40}));
    EXPECT_EQ(full.surface.cells[0].dest, full.layout.buttons[PANEL_BUTTON_MINIMIZE]);
    EXPECT_TRUE(full.surface.Filled(Rect{117, 1, 139, 23}, HIGHLIGHT));
}

TEST(PanelPaint, PressedRowIsFilledAndItsTextInverted)
{
    PaintFixture f{PanelSettings()};
    f.input.ButtonDown(f.layout, Point{60, 70});  // second task row
    f.Paint();
    EXPECT_TRUE(f.surface.Filled(Rect{24, 66, 138, 82}, HIGHLIGHT));
    EXPECT_EQ(f.surface.texts[L"Today"], MakeColor(0, 0, 0));
    EXPECT_EQ(f.surface.texts[L"Option ..."], MakeColor(0, 0, 0));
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
    EXPECT_EQ(f.surface.texts.count(L"Option..."), 1u);
    EXPECT_EQ(f.surface.texts[L"Option..."], MakeColor(255, 255, 255));

    PaintFixture g{PanelSettings()};
    g.input.SetFocusIndex(g.layout.OptionsFocus() + 2);
    g.Paint();
    EXPECT_TRUE(g.surface.Filled(g.layout.commandIcons[1], HIGHLIGHT));
}

TEST(PanelPaint, MissingSheetsStillPaintFrameTextsAndFills)
{
    PaintFixture f{PanelSettings()};
    f.surface.sheets.clear();
    f.input.ButtonDown(f.layout, Point{60, 50});
    f.Paint();
    EXPECT_TRUE(f.surface.cells.empty());
    EXPECT_TRUE(f.surface.Filled(Rect{24, 46, 138, 62}, HIGHLIGHT));
    EXPECT_EQ(f.keyColor, PANEL_DEFAULT_KEY_COLOR);
}

}  // namespace
