/*
 * Draws the two shell windows with GDI. Both paint functions take the same path: PaintDc opens the
 * paint, a BackBuffer as large as the client area receives the drawing, and CopyTo puts the
 * finished picture in the window. Sizes are written for scale 1 and multiplied by the scale passed
 * in. Nothing is kept between paints, so the time, the date and the fonts are obtained anew on
 * each call.
 */
#include "platform/shell/ShellPainting.h"

#include <cwchar>

#include "base/ShellContract.h"
#include "base/win32/Handles.h"

namespace {

// A vertical gradient in one call.
void FillGradient(HDC dc, const RECT& rc, COLORREF top, COLORREF bottom)
{
    // TRIVERTEX channels are 16 bits wide and COLORREF's are 8, so each value moves to the high
    // byte: a red of 24 becomes 24 * 256 = 6144. Unshifted, the colours would come out almost
    // black.
    TRIVERTEX corners[2] = {
        {rc.left, rc.top, static_cast<COLOR16>(GetRValue(top) << 8), static_cast<COLOR16>(GetGValue(top) << 8),
         static_cast<COLOR16>(GetBValue(top) << 8), 0},
        {rc.right, rc.bottom, static_cast<COLOR16>(GetRValue(bottom) << 8),
         static_cast<COLOR16>(GetGValue(bottom) << 8), static_cast<COLOR16>(GetBValue(bottom) << 8), 0}};
    // Indices into corners, upper left first and lower right second.
    GRADIENT_RECT rect{0, 1};
    ::GradientFill(dc, corners, 2, &rect, 1, GRADIENT_FILL_RECT_V);
}

GdiFont MakeFont(int height, int weight)
{
    // A negative height asks for the character height; a positive one would include the internal
    // leading and give smaller letters.
    return GdiFont(::CreateFontW(-height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0,
                                 L"Tahoma"));
}

// The menu glyph in the taskbar's corner, a framed square with two bars, made
// of filled rectangles so that it shows whatever fonts there are.
void DrawMenuGlyph(HDC dc, const RECT& corner, int s)
{
    // The glyph is an 11 x 11 grid of s-pixel cells. The frame takes cells 0 and 10 and the bars
    // take rows 4 and 6, evenly about the middle row 5. At s = 2 the side is 22 pixels and each
    // bar is 10 wide.
    const int side = 11 * s, line = s;
    const int left = (corner.left + corner.right - side) / 2, top = (corner.top + corner.bottom - side) / 2;
    const HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    // FillRect leaves out the right and bottom edges, so left + side ends exactly at the glyph's
    // border.
    const RECT parts[] = {
        {left, top, left + side, top + line},                        // frame: top
        {left, top + side - line, left + side, top + side},          // bottom
        {left, top, left + line, top + side},                        // left
        {left + side - line, top, left + side, top + side},          // right
        {left + 3 * s, top + 4 * s, left + side - 3 * s, top + 5 * s},  // bars
        {left + 3 * s, top + 6 * s, left + side - 3 * s, top + 7 * s},
    };
    for (const RECT& part : parts)
        ::FillRect(dc, &part, white);
}

RECT ClientOf(HWND hwnd)
{
    RECT rc{};
    ::GetClientRect(hwnd, &rc);
    return rc;
}

}  // namespace

void PaintTaskbar(HWND taskbar, int scale)
{
    const int s = scale;
    const PaintDc target(taskbar);
    const RECT rc = ClientOf(taskbar);
    // A client rectangle starts at (0, 0), so right and bottom are also its width and height.
    const BackBuffer buffer(target, rc.right, rc.bottom);
    const HDC dc = buffer.Dc();

    FillGradient(dc, rc, RGB(24, 72, 168), RGB(8, 32, 96));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    const GdiFont font = MakeFont(12 * s, FW_BOLD);
    // Declared after font and therefore destroyed before it: a font must not be deleted while a
    // device context still has it selected.
    const ScopedSelect selectFont(dc, font);
    RECT start{6 * s, 0, 90 * s, rc.bottom};
    ::DrawTextW(dc, L"Start", -1, &start, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    wchar_t clock[16];
    std::swprintf(clock, 16, L"%02d:%02d", now.wHour, now.wMinute);
    // The clock ends 30 units short of the right edge to leave room for the glyph.
    RECT clockRect{rc.right - 80 * s, 0, rc.right - 30 * s, rc.bottom};
    ::DrawTextW(dc, clock, -1, &clockRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // The corner where a tap opens the task switcher.
    DrawMenuGlyph(dc, RECT{rc.right - TASKBAR_BASE_HEIGHT * s, 0, rc.right, rc.bottom}, s);
    buffer.CopyTo(target);
}

void PaintToday(HWND today, int scale)
{
    const int s = scale;
    const PaintDc target(today);
    const RECT rc = ClientOf(today);
    const BackBuffer buffer(target, rc.right, rc.bottom);
    const HDC dc = buffer.Dc();

    FillGradient(dc, rc, RGB(236, 244, 255), RGB(188, 212, 244));
    const RECT header{0, 0, rc.right, 24 * s};
    // Painted over the top 24 units of the body gradient, so it has to come second.
    FillGradient(dc, header, RGB(96, 144, 224), RGB(48, 96, 192));
    ::SetBkMode(dc, TRANSPARENT);
    const GdiFont bold = MakeFont(12 * s, FW_BOLD);
    const GdiFont plain = MakeFont(11 * s, FW_NORMAL);
    {
        // The block ends the bold selection before the plain font is selected.
        const ScopedSelect selectBold(dc, bold);
        ::SetTextColor(dc, RGB(255, 255, 255));
        RECT title{8 * s, 0, rc.right, 24 * s};
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        wchar_t date[64];
        ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &now, nullptr, date, 64);
        ::DrawTextW(dc, date, -1, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    const ScopedSelect selectPlain(dc, plain);
    ::SetTextColor(dc, RGB(32, 48, 80));
    const wchar_t* lines[] = {L"Today", L"No upcoming appointments", L"No unread messages", L"No tasks"};
    for (int i = 0; i < 4; ++i) {
        // Rows are 22 units apart and 18 high: at scale 1 the first spans 34 to 52 and the last
        // 100 to 118, all below the header.
        RECT line{12 * s, (34 + 22 * i) * s, rc.right - 8 * s, (52 + 22 * i) * s};
        ::DrawTextW(dc, lines[i], -1, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    buffer.CopyTo(target);
}
