#pragma once
// Screen pixels of one rectangle, read in a single blit, for checks of what a
// window has painted.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

class ScreenCapture {
public:
    explicit ScreenCapture(const RECT& rc) : m_rect(rc)
    {
        const int w = std::max<int>(0, rc.right - rc.left), h = std::max<int>(0, rc.bottom - rc.top);
        m_rect.right = rc.left + w;
        m_rect.bottom = rc.top + h;
        m_pixels.assign(static_cast<size_t>(w) * h, CLR_INVALID);
        if (m_pixels.empty())
            return;
        HDC screen = ::GetDC(nullptr);
        HDC memory = ::CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap && bits) {
            HGDIOBJ old = ::SelectObject(memory, bitmap);
            ::BitBlt(memory, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
            ::GdiFlush();
            const auto* src = static_cast<const DWORD*>(bits);
            for (size_t i = 0; i < m_pixels.size(); ++i) {
                const DWORD p = src[i];  // 0x00RRGGBB
                m_pixels[i] = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
            ::SelectObject(memory, old);
            ::DeleteObject(bitmap);
        }
        ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
    }
    // Coordinates relative to the captured rectangle's top-left corner.
    COLORREF At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= Width() || y >= Height())
            return CLR_INVALID;
        return m_pixels[static_cast<size_t>(y) * Width() + x];
    }
    int Width() const { return m_rect.right - m_rect.left; }
    int Height() const { return m_rect.bottom - m_rect.top; }
    // Bounding box of the pixels in area that satisfy the test; empty when none.
    RECT BoundingBox(const RECT& area, const std::function<bool(COLORREF)>& test) const
    {
        RECT box{area.right, area.bottom, area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (test(At(x, y))) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    int Count(const RECT& area, const std::function<bool(COLORREF)>& test) const
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += test(At(x, y)) ? 1 : 0;
        return n;
    }
    // Bounding box of the pixels that differ from other (same size); empty when none.
    RECT DiffBox(const ScreenCapture& other) const
    {
        RECT box{Width(), Height(), 0, 0};
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (At(x, y) != other.At(x, y)) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }

private:
    RECT m_rect;
    std::vector<COLORREF> m_pixels;
};

inline bool IsDark(COLORREF c)
{
    return GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
}

// Within tolerance of a colour in each channel.
inline bool Near(COLORREF c, COLORREF target, int tolerance)
{
    return std::abs(GetRValue(c) - GetRValue(target)) <= tolerance &&
           std::abs(GetGValue(c) - GetGValue(target)) <= tolerance &&
           std::abs(GetBValue(c) - GetBValue(target)) <= tolerance;
}

inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

inline std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
