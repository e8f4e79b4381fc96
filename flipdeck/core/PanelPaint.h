#pragma once
// The panel's paint, in drawing order, onto an abstract surface: the window
// gives it a GDI surface, the tests a recording one.
#include <string>
#include <vector>

#include "flipdeck/core/PanelInput.h"
#include "flipdeck/core/PanelLayout.h"
#include "flipdeck/core/PanelText.h"

// Entries of the skin's image archive that the panel draws.
enum PanelSheet {
    SHEET_COMMAND_BAR = 2,
    SHEET_BUTTONS = 3,
    SHEET_BUTTONS_FOCUSED = 4,
    SHEET_CLOSE_ICON = 5,
    SHEET_COMMANDS = 7,
    SHEET_COMMANDS_FOCUSED = 8,
    SHEET_TODAY = 11,
    SHEET_BUTTON_BAR = 12
};

// A task's program icon is PANEL_TASK_ICON_SIZE·S square, at the left of its row.
constexpr int PANEL_TASK_ICON_SIZE = 16;

constexpr Color PANEL_DEFAULT_KEY_COLOR = MakeColor(255, 0, 128);
constexpr Color PANEL_BLACK = MakeColor(0, 0, 0);

struct PanelColors {
    Color text = MakeColor(0, 0, 0);
    Color highlightText = MakeColor(255, 255, 255);
    Color highlight = MakeColor(91, 143, 248);
    Color back = MakeColor(255, 255, 255);
};

class PanelSurface : public TextMeasurer {
public:
    virtual void FillRect(const Rect& rect, Color color) = 0;
    virtual void FrameRect(const Rect& rect, Color color, int penWidth) = 0;
    virtual void DrawLine(Point from, Point to, Color color, int penWidth) = 0;
    // Single line, vertically centred, transparent background.
    virtual void DrawText(const std::wstring& text, const Rect& rect, Color color) = 0;
    // False when the sheet is not loaded.
    virtual bool SheetSize(int sheet, int& width, int& height) = 0;
    virtual bool SheetTopLeftColor(int sheet, Color& color) = 0;
    virtual void CopySheet(int sheet, Point at) = 0;
    // Copies source of the sheet to dest, leaving key-coloured pixels out.
    virtual void DrawCell(int sheet, const Rect& source, const Rect& dest, Color key) = 0;
    virtual void DrawTaskIcon(int task, Point at) = 0;
};

struct PanelPaintInput {
    const PanelLayout* layout = nullptr;
    const PanelInput* input = nullptr;
    const std::vector<std::wstring>* titles = nullptr;  // one per task entry
    PanelColors colors;
    Rect client;
};

// keyColor carries the sprite key colour from one paint to the next.
void PaintPanel(PanelSurface& surface, const PanelPaintInput& in, Color& keyColor);
