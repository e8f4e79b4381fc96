#pragma once
// Screen pixels of one rectangle, read in a single blit, for checks of what a
// window has painted.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Waits.h"
#include "snapframe/ScreenCapture.h"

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
        RgbImage image;
        if (!CaptureScreenArea(rc.left, rc.top, w, h, image))
            return;
        for (size_t i = 0; i < m_pixels.size(); ++i)
            m_pixels[i] = RGB(image.pixels[3 * i], image.pixels[3 * i + 1], image.pixels[3 * i + 2]);
    }
    // A picture made elsewhere: pixels row by row, rc's size.
    ScreenCapture(const RECT& rc, std::vector<COLORREF> pixels) : m_rect(rc), m_pixels(std::move(pixels))
    {
        m_pixels.resize(static_cast<size_t>(Width()) * Height(), CLR_INVALID);
    }
    // Coordinates relative to the captured rectangle's top-left corner.
    COLORREF At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= Width() || y >= Height())
            return CLR_INVALID;
        return m_pixels[static_cast<size_t>(y) * Width() + x];
    }
    int Width() const { return m_rect.right - m_rect.left; }
    // The same rectangle with the same pixels.
    bool SameAs(const ScreenCapture& other) const
    {
        return ::EqualRect(&m_rect, &other.m_rect) && m_pixels == other.m_pixels;
    }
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

// The pixels of an area once they have stayed the same for steadyMs: what a
// window paints reaches the screen a little after it has painted it. The last
// capture when they never settle within the time.
inline ScreenCapture SettledCapture(const RECT& area, DWORD steadyMs = 300, DWORD timeoutMs = 5000)
{
    ScreenCapture last(area);
    e2e::WaitUntilSteady(
        [&] {
            ScreenCapture now(area);
            const bool same = now.SameAs(last);
            last = std::move(now);
            return same;
        },
        steadyMs, timeoutMs);
    return last;
}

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
