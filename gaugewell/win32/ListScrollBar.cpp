/*
 * Joins a ScrollBarModel to a child window: mouse, key and timer messages go into the model, and
 * Apply repaints the bar and sends its parent the new position. Capture is held from press to
 * release so that a drag goes on outside the narrow bar, and a repeat timer runs while an arrow or
 * the track is held. Create and Reset both end in a fresh model laid out on the current client
 * area.
 */
#include "gaugewell/win32/ListScrollBar.h"

#include "base/win32/Handles.h"
#include "base/win32/RectConvert.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);

void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

void Fill(HDC dc, const Rect& r, COLORREF colour)
{
    GdiBrush brush(::CreateSolidBrush(colour));
    RECT rc{r.left, r.top, r.right, r.bottom};
    ::FillRect(dc, &rc, brush);
}

} // namespace

BOOL CListScrollBar::Create(const RECT& rect, CWnd* parent, int scale)
{
    m_scale = scale;
    return CreateEx(0, L"MyWnd", L"", WS_CHILD | WS_VISIBLE, rect, parent->m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(CONTROL_ID)));
}

void CListScrollBar::Reset(const RECT& rect)
{
    // A stylus held on the bar lets go of it, as it would of a destroyed bar.
    KillTimer(SCROLL_REPEAT_TIMER);
    // Only a capture held by this bar is released; the resulting WM_CAPTURECHANGED tells the
    // parent through WindowProc.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ::MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
    // Must follow MoveWindow, as the model is laid out from the new client area; its Invalidate
    // also replaces the repaint that FALSE suppressed.
    StartModel();
}

int CListScrollBar::OnCreate(CREATESTRUCTW*)
{
    StartModel();
    return 0;
}

void CListScrollBar::StartModel()
{
    // Page, range, position and pressed states return to their defaults, so the page and row count
    // have to be set again afterwards.
    m_model = ScrollBarModel();
    m_model.Create(ToRect(GetClientRect()), m_scale);
    Invalidate();
}

void CListScrollBar::Apply(const ScrollChange& change)
{
    // Repaints even without a notice, since a pressed arrow may have been let go at the end of the
    // list. The bar is drawn before the parent handles the position, as SendMessage waits for it.
    RedrawNow();
    if (change.notify)
        ::SendMessageW(::GetParent(m_hWnd), WM_LISTSCROLL, static_cast<WPARAM>(change.position), 0);
}

void CListScrollBar::ScrollUp(int n)
{
    Apply(m_model.ScrollUp(n));
}

void CListScrollBar::ScrollDown(int n)
{
    Apply(m_model.ScrollDown(n));
}

void CListScrollBar::SetRange(int range)
{
    // Most merges keep the process count: nothing to repaint then.
    if (range == m_model.Range())
        return;
    // The parent hears only of a position that had to move back; a range that still reaches it
    // changes just the thumb.
    if (m_model.SetRange(range))
        ::SendMessageW(::GetParent(m_hWnd), WM_LISTSCROLL, static_cast<WPARAM>(m_model.Position()), 0);
    Invalidate();
}

void CListScrollBar::OnLButtonDown(UINT, POINT pt)
{
    ::SetCapture(m_hWnd);
    // A thumb drag starts no timer, because ButtonDown returns false for it.
    if (m_model.ButtonDown(ToPoint(pt)))
        SetTimer(SCROLL_REPEAT_TIMER, SCROLL_REPEAT_PERIOD);
    Invalidate();
}

void CListScrollBar::OnLButtonUp(UINT, POINT)
{
    KillTimer(SCROLL_REPEAT_TIMER);
    ::ReleaseCapture();
    // ReleaseCapture has already sent the parent WM_SCROLLBAR_RELEASED through WindowProc, so the
    // final step's WM_LISTSCROLL arrives after it.
    Apply(m_model.ButtonUp());
}

void CListScrollBar::OnMouseMove(UINT, POINT pt)
{
    if (m_model.Dragging())
        Apply(m_model.MouseMove(ToPoint(pt)));
}

void CListScrollBar::OnTimer(UINT_PTR id)
{
    if (id == SCROLL_REPEAT_TIMER)
        Apply(m_model.Timer());
}

void CListScrollBar::OnKeyDown(UINT vk, UINT, UINT)
{
    Apply(m_model.KeyDown(vk));
}

LRESULT CListScrollBar::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Also reached when another window takes the capture and no button-up comes, so repeating
    // stops in that case too.
    if (msg == WM_CAPTURECHANGED) {
        KillTimer(SCROLL_REPEAT_TIMER);
        ::SendMessageW(::GetParent(m_hWnd), WM_SCROLLBAR_RELEASED, 0, 0);
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

void CListScrollBar::OnPaint()
{
    PaintDc dc(m_hWnd);
    Draw(dc);
}

void CListScrollBar::RedrawNow()
{
    WindowDc dc(m_hWnd);
    Draw(dc);
}

void CListScrollBar::Draw(HDC target)
{
    const RECT rc = GetClientRect();
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    BackBuffer buffer(target, width, height);
    if (!buffer.IsValid())
        return;
    HDC dc = buffer.Dc();
    const int s = m_scale;
    const int m = width / 2;
    const int bottom = rc.bottom;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);

    Fill(dc, ToRect(rc), WHITE);
    ScopedSelect noFill(dc, ::GetStockObject(NULL_BRUSH));

    auto drawArrow = [&](const Rect& box, bool pressed, bool up) {
        Fill(dc, box, pressed ? BLACK : face);
        GdiPen pen(::CreatePen(PS_SOLID, s, pressed ? WHITE : BLACK));
        ScopedSelect usePen(dc, pen);
        // Five lines widen from the tip into a triangle: at scale 1 the up arrow runs from y 6,
        // half-width 0, to y 10, half-width 4. The down arrow mirrors this from the bottom.
        for (int i = 0; i <= 4; ++i) {
            const int k = i * s;
            const int y = up ? (6 + i) * s : bottom - (6 + i) * s;
            Line(dc, m - k, y, m + k, y);
        }
        const int edge = up ? box.bottom : box.top;
        Line(dc, box.left, edge, box.right, edge);
    };
    drawArrow(m_model.UpBox(), m_model.UpPressed(), true);
    drawArrow(m_model.DownBox(), m_model.DownPressed(), false);

    const Rect thumb = m_model.ThumbRect();
    Fill(dc, thumb, face);
    GdiPen black(::CreatePen(PS_SOLID, s, BLACK));
    ScopedSelect usePen(dc, black);
    const int c = thumb.top + m_model.ThumbLength() / 2;
    // Three grip lines around the thumb's middle, 3 units in from each side of a bar 14 units
    // wide.
    for (int dy = -2; dy <= 2; dy += 2)
        Line(dc, thumb.left + 3 * s, c + dy * s, thumb.left + 11 * s, c + dy * s);
    Line(dc, thumb.left, thumb.top, thumb.right, thumb.top);
    Line(dc, thumb.left, thumb.bottom, thumb.right, thumb.bottom);

    // Half the pen width keeps the border inside the client area, and the null brush selected
    // above keeps Rectangle from painting over the bar.
    const int inset = s / 2;
    ::Rectangle(dc, rc.left + inset, rc.top + inset, rc.right - inset, rc.bottom - inset);
    buffer.CopyTo(target);
}
