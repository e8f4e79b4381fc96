#pragma once
// The panel's paint onto a GDI device context: the off-screen buffer of one paint.
#include <windows.h>

#include <functional>
#include <utility>

#include "flipdeck/core/PanelPaint.h"

class CSkinImage;

class PanelGdiSurface : public PanelSurface {
public:
    using SheetLookup = std::function<CSkinImage*(int sheet)>;
    using IconLookup = std::function<HICON(int task)>;

    // syntheticBold: the selected bold font needs a second pass to show as bold.
    PanelGdiSurface(HDC dc, int scale, bool syntheticBold, SheetLookup sheets, IconLookup icons)
        : m_dc(dc), m_scale(scale), m_syntheticBold(syntheticBold), m_sheets(std::move(sheets)),
          m_icons(std::move(icons))
    {
    }

    int MeasureWidth(const std::wstring& text) override;
    void FillRect(const Rect& rect, Color color) override;
    void FrameRect(const Rect& rect, Color color, int penWidth) override;
    void DrawLine(Point from, Point to, Color color, int penWidth) override;
    void DrawText(const std::wstring& text, const Rect& rect, Color color) override;
    bool SheetSize(int sheet, int& width, int& height) override;
    bool SheetTopLeftColor(int sheet, Color& color) override;
    void CopySheet(int sheet, Point at) override;
    void DrawCell(int sheet, const Rect& source, const Rect& dest, Color key) override;
    void DrawTaskIcon(int task, Point at) override;

private:
    CSkinImage* LoadedSheet(int sheet);

    HDC m_dc;
    int m_scale;
    bool m_syntheticBold;
    SheetLookup m_sheets;
    IconLookup m_icons;
};
