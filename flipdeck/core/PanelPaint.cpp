/*
 * Draws the whole panel from a computed layout and the input state, back to front. PaintPanel
 * builds a short-lived painter that fills the background, then draws the button bar, the list, the
 * options row and the command icons. Two things pass between these steps: the sprite key colour,
 * which outlives the paint in the caller's variable, and the top of the options row, which the
 * list step moves.
 */
#include "flipdeck/core/PanelPaint.h"

namespace {

// Button sheets hold one row per button; command sheets one row per icon.
constexpr int SHEET_ROWS = 4;

// Negative amounts grow the rectangle, as the highlight behind a focused button needs.
Rect Shrink(const Rect& r, int dx, int dy)
{
    return Rect{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

// A sheet has two columns, normal and pressed. At 40 by 80 pixels with 4 rows, column 1 of row 2
// runs from (20, 40) to (40, 60). An unloaded sheet leaves cell unchanged, so callers draw only on
// true.
bool CellRect(PanelSurface& surface, int sheet, int column, int row, int rows, Rect& cell)
{
    int width = 0;
    int height = 0;
    if (!surface.SheetSize(sheet, width, height))
        return false;
    const int w = width / 2;
    const int h = height / rows;
    cell = Rect{w * column, h * row, w * (column + 1), h * (row + 1)};
    return true;
}

void DrawCellAt(PanelSurface& surface, int sheet, int column, int row, int rows, Point at, Color key)
{
    Rect cell;
    if (CellRect(surface, sheet, column, row, rows, cell))
        surface.DrawCell(sheet, cell, Rect{at.x, at.y, at.x + cell.Width(), at.y + cell.Height()}, key);
}

// When the sheet gives no colour, the previous key stays in force.
void TakeKeyColor(PanelSurface& surface, int sheet, Color& keyColor)
{
    Color c;
    if (surface.SheetTopLeftColor(sheet, c))
        keyColor = c;
}

class PanelPainter {
public:
    PanelPainter(PanelSurface& surface, const PanelPaintInput& in, Color& keyColor)
        : m_surface(surface), m_in(in), m_layout(*in.layout), m_input(*in.input), m_key(keyColor),
          m_s(in.layout->scale), m_optionsRow(in.layout->optionsRow)
    {
    }

    void Paint()
    {
        const Rect frame = Shrink(m_in.client, m_s / 2, m_s / 2);
        m_surface.FillRect(frame, m_in.colors.back);
        m_surface.FrameRect(frame, PANEL_BLACK, m_s);
        if (m_layout.top > 0)
            DrawButtonBar();
        // Has to come before DrawOptionsRow, which uses the top set here. Without rows there is no
        // separator and the options row keeps the layout's top.
        if (m_layout.listHeight > 0)
            DrawTaskRows();
        DrawOptionsRow();
        DrawCommandBar();
    }

private:
    void DrawButton(int button, int sheet)
    {
        Rect cell;
        if (CellRect(m_surface, sheet, m_input.ButtonPressed(button) ? 1 : 0, button, SHEET_ROWS, cell))
            m_surface.DrawCell(sheet, cell, m_layout.buttons[button], m_key);
    }

    void DrawButtonBar()
    {
        m_surface.CopySheet(SHEET_BUTTON_BAR, Point{m_s, m_s});
        const int focused = m_input.FocusedButton(m_layout);
        if (focused >= 0) {
            TakeKeyColor(m_surface, SHEET_BUTTONS_FOCUSED, m_key);
            m_surface.FillRect(Shrink(m_layout.buttons[focused], -m_s, -m_s), m_in.colors.highlight);
            DrawButton(focused, SHEET_BUTTONS_FOCUSED);
        }
        // Taken after the focused sheet's key, so once this sheet is loaded its colour serves the
        // remaining buttons, the close icons and the command icons.
        TakeKeyColor(m_surface, SHEET_BUTTONS, m_key);
        for (int b = 0; b < PANEL_BUTTON_COUNT; ++b) {
            if (m_layout.buttonShown[b] && b != focused)
                DrawButton(b, SHEET_BUTTONS);
        }
        m_surface.FillRect(Rect{0, 23 * m_s, PANEL_WIDTH * m_s + m_s / 2, 24 * m_s}, PANEL_BLACK);
    }

    void DrawRowText(int row, const std::wstring& text)
    {
        const Rect textRect = m_layout.RowTextRect(row);
        if (m_input.RowHighlighted(m_layout, row)) {
            // At scale 1 a row from x 4 to 158 is highlighted from 24 to 138, clear of the task
            // icon on the left and the close icon on the right.
            m_surface.FillRect(Shrink(m_layout.rows[row], 20 * m_s, 2 * m_s), m_in.colors.highlight);
            m_surface.DrawText(text, textRect, m_in.colors.highlightText);
        } else {
            m_surface.DrawText(text, textRect, m_in.colors.text);
        }
    }

    void DrawTaskRows()
    {
        if (m_layout.today == 1) {
            DrawRowText(0, L"Today");
            m_surface.CopySheet(SHEET_TODAY, Point{6 * m_s, m_layout.top + 3 * m_s});
        }
        for (int i = 0; i < m_layout.visibleTasks; ++i) {
            const int row = m_layout.today + i;
            // A missing title becomes an empty string; the const reference keeps that temporary
            // alive for the whole loop pass.
            const std::wstring& title =
                (m_in.titles && i < static_cast<int>(m_in.titles->size())) ? (*m_in.titles)[i] : std::wstring();
            DrawRowText(row, FitText(m_surface, title, 108 * m_s));
            const Rect& close = m_layout.closeIcons[i];
            DrawCellAt(m_surface, SHEET_CLOSE_ICON, m_input.PressedCloseIcon() == i ? 1 : 0, 0, 1,
                       Point{close.left, close.top}, m_key);
            m_surface.DrawTaskIcon(i, Point{6 * m_s, m_layout.RowTextRect(row).top});
        }
        // Asks for the row after the last one. At scale 1 with top 23 and 12 rows, y is 266: the
        // line goes at 264, the last row's lower edge, and the options row is painted from 265
        // instead of the layout's 264.
        const int y = m_layout.RowTextRect(m_layout.RowCount()).top;
        m_surface.DrawLine(Point{4 * m_s, y - 2 * m_s}, Point{158 * m_s, y - 2 * m_s}, PANEL_BLACK, m_s);
        m_optionsRow.top = y - m_s;
    }

    void DrawOptionsRow()
    {
        Rect textRect = m_optionsRow;
        textRect.left += 4 * m_s;
        if (m_input.OptionsHighlighted(m_layout)) {
            m_surface.FillRect(Shrink(m_optionsRow, m_s, 2 * m_s), m_in.colors.highlight);
            m_surface.DrawText(L"Option...", textRect, m_in.colors.highlightText);
        } else {
            m_surface.DrawText(L"Option ...", textRect, m_in.colors.text);
        }
        const int y = m_optionsRow.bottom + m_s / 2;
        m_surface.DrawLine(Point{0, y}, Point{PANEL_WIDTH * m_s, y}, PANEL_BLACK, m_s);
    }

    void DrawCommandBar()
    {
        m_surface.CopySheet(SHEET_COMMAND_BAR, Point{m_s, m_layout.top + m_layout.listHeight + 24 * m_s});
        const int focused = m_input.FocusedCommand(m_layout);
        for (int k = 0; k < PANEL_COMMAND_COUNT; ++k) {
            const Rect& icon = m_layout.commandIcons[k];
            const Rect inner = Shrink(icon, m_s, m_s);
            const int column = m_input.PressedCommand() == k ? 1 : 0;
            if (k == focused) {
                // The highlight fills the whole icon square, while the picture starts S further
                // in.
                m_surface.FillRect(icon, m_in.colors.highlight);
                DrawCellAt(m_surface, SHEET_COMMANDS_FOCUSED, column, k, SHEET_ROWS, Point{inner.left, inner.top}, m_key);
            } else {
                DrawCellAt(m_surface, SHEET_COMMANDS, column, k, SHEET_ROWS, Point{inner.left, inner.top}, m_key);
            }
        }
    }

    PanelSurface& m_surface;
    const PanelPaintInput& m_in;
    const PanelLayout& m_layout;
    const PanelInput& m_input;
    Color& m_key;
    const int m_s;
    Rect m_optionsRow;  // the list's separator moves its top while painting
};

}  // namespace

void PaintPanel(PanelSurface& surface, const PanelPaintInput& in, Color& keyColor)
{
    // The painter's constructor dereferences both pointers, so they are tested first.
    if (!in.layout || !in.input)
        return;
    PanelPainter(surface, in, keyColor).Paint();
}
