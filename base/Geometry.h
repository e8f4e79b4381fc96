#pragma once
// Small value types shared by the portable cores. They mirror the Win32
// POINT, RECT and COLORREF layouts so the win32 layer converts them one to one.
#include <cstdint>

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(Point a, Point b) { return !(a == b); }
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Half-open, as PtInRect: the right and bottom edges are outside.
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    friend bool operator==(const Rect& a, const Rect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

// 0x00BBGGRR, as COLORREF.
using Color = std::uint32_t;
constexpr Color MakeColor(int r, int g, int b)
{
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int ColorRed(Color c) { return c & 0xFF; }
constexpr int ColorGreen(Color c) { return (c >> 8) & 0xFF; }
constexpr int ColorBlue(Color c) { return (c >> 16) & 0xFF; }
