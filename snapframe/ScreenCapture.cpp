/*
 * Copies a rectangle of the screen into a 32-bit memory bitmap and repacks it as RGB bytes.
 * CaptureScreen takes the same path with the primary screen's size. The caller's image is changed
 * only after the blit has succeeded, so a false return leaves it as it was.
 */
#include "snapframe/ScreenCapture.h"

#include <windows.h>

#include "base/win32/Handles.h"

bool CaptureScreen(RgbImage& image)
{
    return CaptureScreenArea(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), image);
}

bool CaptureScreenArea(int left, int top, int width, int height, RgbImage& image)
{
    if (width <= 0 || height <= 0)
        return false;

    WindowDc screen(nullptr);
    MemoryDc memory(CreateCompatibleDC(screen));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as PNG rows go
    info.bmiHeader.biPlanes = 1;
    // Four bytes per pixel leave no padding between rows, so the loop below can run through the
    // bitmap with one index.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    GdiBitmap bitmap(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory || !bitmap || !bits)
        return false;
    {
        ScopedSelect select(memory, bitmap);
        if (!BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY))
            return false;
    }
    // GDI may batch its calls; the blit must be finished before the bits are read directly.
    GdiFlush();

    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    const auto* source = static_cast<const std::uint8_t*>(bits);
    std::uint8_t* target = image.pixels.data();
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
        // The bitmap stores blue, green, red and an unused byte. Pixel 2 starts at source byte 8
        // and target byte 6, and its red comes from source byte 10.
        target[3 * i] = source[4 * i + 2];
        target[3 * i + 1] = source[4 * i + 1];
        target[3 * i + 2] = source[4 * i];
    }
    return true;
}
