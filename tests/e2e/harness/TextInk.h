#pragma once
// The darkness text adds to the rows it lies on, and the same text drawn here in
// Tahoma at a chosen weight over the same rows. A text on the screen compared
// with a reference of weight 400 tells bold from regular; the extents of the two
// tell a text drawn whole from one cut or clipped.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScreenCapture.h"

struct TextStyle {
    int height = 13;
    int weight = FW_NORMAL;
    COLORREF color = RGB(0, 0, 0);
    UINT format = DT_SINGLELINE | DT_VCENTER;
};

// How far a pixel lies from its row's background, the pixel at bgColumn.
inline int InkAt(const ScreenCapture& shot, int x, int y, int bgColumn)
{
    const COLORREF c = shot.At(x, y), b = shot.At(bgColumn, y);
    return std::abs(GetRValue(c) - GetRValue(b)) + std::abs(GetGValue(c) - GetGValue(b)) +
           std::abs(GetBValue(c) - GetBValue(b));
}

// The ink of area (picture coordinates) against its rows' background.
inline long long TextInk(const ScreenCapture& shot, const RECT& area, int bgColumn)
{
    long long ink = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ink += InkAt(shot, x, y, bgColumn);
    return ink;
}

// The pixels of area that stand out from their row's background; empty when none.
inline RECT TextBox(const ScreenCapture& shot, const RECT& area, int bgColumn, int threshold = 96)
{
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (InkAt(shot, x, y, bgColumn) >= threshold) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

inline HFONT CreateTahoma(const TextStyle& style)
{
    return ::CreateFontW(style.height, 0, 0, 0, style.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, 5 /* ClearType */, FF_SWISS, L"Tahoma");
}

// The width DrawText gives text in style, measured in a rectangle rowHeight high.
inline int TextWidth(const std::wstring& text, const TextStyle& style, int rowHeight)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HFONT font = CreateTahoma(style);
    HGDIOBJ old = ::SelectObject(dc, font);
    RECT rc{0, 0, 0, rowHeight};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, DT_CALCRECT | style.format);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::DeleteDC(dc);
    return rc.right - rc.left;
}

// A picture of shot's size whose rows take shot's colour at bgColumn, with text
// drawn in rect (picture coordinates) in the style, unclipped: the text whole.
inline ScreenCapture ReferenceText(const ScreenCapture& shot, int bgColumn, const std::wstring& text, const RECT& rect,
                                   const TextStyle& style)
{
    const int w = shot.Width(), h = shot.Height();
    std::vector<COLORREF> pixels(static_cast<size_t>(w) * h, CLR_INVALID);
    HDC dc = ::CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
        auto* px = static_cast<DWORD*>(bits);
        for (int y = 0; y < h; ++y) {
            const COLORREF b = shot.At(bgColumn, y);
            for (int x = 0; x < w; ++x)
                px[static_cast<size_t>(y) * w + x] = (GetRValue(b) << 16) | (GetGValue(b) << 8) | GetBValue(b);
        }
        HFONT font = CreateTahoma(style);
        HGDIOBJ oldFont = ::SelectObject(dc, font);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, style.color);
        RECT rc = rect;
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, style.format | DT_NOCLIP);
        ::GdiFlush();
        for (size_t i = 0; i < pixels.size(); ++i) {
            const DWORD p = px[i];
            pixels[i] = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
        ::SelectObject(dc, oldFont);
        ::DeleteObject(font);
        ::SelectObject(dc, oldBitmap);
        ::DeleteObject(bitmap);
    }
    ::DeleteDC(dc);
    return ScreenCapture(RECT{0, 0, w, h}, std::move(pixels));
}

// Bold on the screen: the ink in area against that of a reference of weight 400
// drawn in rect; a bold face draws about 1.4 to 1.7 times as much.
inline double InkOverRegular(const ScreenCapture& shot, int bgColumn, const std::wstring& text, const RECT& rect,
                             const RECT& area, TextStyle style)
{
    style.weight = FW_NORMAL;
    const ScreenCapture regular = ReferenceText(shot, bgColumn, text, rect, style);
    const long long reference = TextInk(regular, area, bgColumn);
    return reference > 0 ? static_cast<double>(TextInk(shot, area, bgColumn)) / reference : 0.0;
}
