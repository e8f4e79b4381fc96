/*
 * Carries out the panel's drawing calls on one off-screen buffer by two routes: GDI calls on the
 * memory DC and direct writes to the pixels. Both reach the same picture, so the pixel routes
 * flush GDI first to keep the calls in their order. Sheets and icons are looked up afresh at each
 * call; a missing one makes the call draw nothing or return false.
 */
#include "flipdeck/win32/PanelGdiSurface.h"

#include "base/win32/Handles.h"
#include "base/win32/RectConvert.h"
#include "kit/core/PixelCopy.h"
#include "kit/win32/BoldText.h"
#include "kit/win32/SkinImage.h"

// The DC is fetched once here and the buffer is held by reference, so the buffer must outlive the
// surface and keep the same DC meanwhile.
PanelGdiSurface::PanelGdiSurface(CSkinImage& buffer, int scale, bool syntheticBold, SheetLookup sheets, IconLookup icons)
    : m_buffer(buffer), m_dc(buffer.GetMemDC()), m_scale(scale), m_syntheticBold(syntheticBold),
      m_sheets(std::move(sheets)), m_icons(std::move(icons))
{
}

// Folds a missing lookup, an unknown sheet and a sheet without a picture into one null, so callers
// need a single check.
CPixelImage* PanelGdiSurface::LoadedSheet(int sheet)
{
    CPixelImage* image = m_sheets ? m_sheets(sheet) : nullptr;
    return image && image->HasPicture() ? image : nullptr;
}

int PanelGdiSurface::MeasureWidth(const std::wstring& text)
{
    // DT_CALCRECT draws nothing: it moves rc.right to the end of the text, measured in the font
    // selected into the DC at that moment.
    RECT rc{0, 0, 0, 16 * m_scale};
    ::DrawTextW(m_dc, text.c_str(), static_cast<int>(text.size()), &rc, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    return rc.right - rc.left;
}

void PanelGdiSurface::FillRect(const Rect& rect, Color color)
{
    GdiBrush brush(::CreateSolidBrush(color));
    RECT rc = ToRECT(rect);
    ::FillRect(m_dc, &rc, brush);
}

void PanelGdiSurface::FrameRect(const Rect& rect, Color color, int penWidth)
{
    GdiPen pen(::CreatePen(PS_SOLID, penWidth, color));
    // Declared after the pen and so destroyed before it: GDI does not delete a pen that is still
    // selected into a DC.
    ScopedSelect selectPen(m_dc, pen);
    // Rectangle fills its inside with the selected brush; the null brush leaves what is already
    // painted there.
    ScopedSelect selectBrush(m_dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(m_dc, rect.left, rect.top, rect.right, rect.bottom);
}

// LineTo leaves out the end point: a one-pixel pen from (0,0) to (10,0) paints x 0 to 9.
void PanelGdiSurface::DrawLine(Point from, Point to, Color color, int penWidth)
{
    GdiPen pen(::CreatePen(PS_SOLID, penWidth, color));
    ScopedSelect selectPen(m_dc, pen);
    ::MoveToEx(m_dc, from.x, from.y, nullptr);
    ::LineTo(m_dc, to.x, to.y);
}

void PanelGdiSurface::DrawText(const std::wstring& text, const Rect& rect, Color color)
{
    ::SetTextColor(m_dc, color);
    DrawBoldText(m_dc, text, ToRECT(rect), DT_SINGLELINE | DT_VCENTER, m_syntheticBold);
}

bool PanelGdiSurface::SheetSize(int sheet, int& width, int& height)
{
    CPixelImage* image = LoadedSheet(sheet);
    if (!image)
        return false;
    width = image->Width();
    height = image->Height();
    return true;
}

bool PanelGdiSurface::SheetTopLeftColor(int sheet, Color& color)
{
    CPixelImage* image = LoadedSheet(sheet);
    if (!image)
        return false;
    color = image->GetPixel(0, 0);
    return true;
}

void PanelGdiSurface::CopySheet(int sheet, Point at)
{
    if (CPixelImage* image = LoadedSheet(sheet)) {
        // The buffer's pixels are written directly: GDI's pending drawing goes first.
        ::GdiFlush();
        CopyPixels(m_buffer, at, *image);
    }
}

void PanelGdiSurface::DrawCell(int sheet, const Rect& source, const Rect& dest, Color key)
{
    CPixelImage* image = LoadedSheet(sheet);
    if (!image)
        return;
    ::GdiFlush();
    TransparentCopy(m_buffer, dest, *image, source, key);
}

void PanelGdiSurface::DrawTaskIcon(int task, Point at)
{
    if (HICON icon = m_icons ? m_icons(task) : nullptr)
        ::DrawIconEx(m_dc, at.x, at.y, icon, PANEL_TASK_ICON_SIZE * m_scale, PANEL_TASK_ICON_SIZE * m_scale, 0, nullptr,
                     DI_NORMAL);
}
