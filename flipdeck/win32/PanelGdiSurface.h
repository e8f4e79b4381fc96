#pragma once
// The panel's paint onto the off-screen buffer of one paint: GDI for shapes,
// text and icons, the buffer's pixels for the skin's pictures.
#include <windows.h>

#include <functional>
#include <utility>

#include "flipdeck/core/PanelPaint.h"

class CPixelImage;
class CSkinImage;

class PanelGdiSurface : public PanelSurface {
public:
    using SheetLookup = std::function<CPixelImage*(int sheet)>;
    using IconLookup = std::function<HICON(int task)>;

    // buffer must hold a picture and its memory DC; syntheticBold: the selected bold font needs a
    // second pass to show as bold.
    PanelGdiSurface(CSkinImage& buffer, int scale, bool syntheticBold, SheetLookup sheets, IconLookup icons);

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
    CPixelImage* LoadedSheet(int sheet);

    CSkinImage& m_buffer;
    HDC m_dc;
    int m_scale;
    bool m_syntheticBold;
    SheetLookup m_sheets;
    IconLookup m_icons;
};
