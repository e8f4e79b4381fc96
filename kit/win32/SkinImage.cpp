/*
 * Backs a pixel image with the memory of a GDI DIB section, so the same pixels can be reached
 * through a pointer and drawn by GDI. Create and CaptureFrom replace the picture, and
 * AllocatePixels supplies the new bits. GetMemDC keeps the bitmap selected in a cached DC, which
 * has to let go before the bitmap is deleted or selected elsewhere. AlphaBlendImage captures the
 * background, blends into that copy and writes it back in one blit.
 */
#include "kit/win32/SkinImage.h"

#include "kit/core/AlphaMask.h"

namespace {
constexpr LONG PELS_PER_METER = 3780;
}

CSkinImage::~CSkinImage()
{
    // Freed here because a virtual call from the base destructor would no longer reach this
    // class's ReleasePixels.
    Free();
}

BOOL CSkinImage::Create(int width, int height, HDC hdc)
{
    // Hands the DC to AllocatePixels, whose signature has no room for it; cleared afterwards so
    // that no stale DC is kept.
    m_createDC = hdc;
    CPixelImage::Create(width, height);
    m_createDC = nullptr;
    return TRUE;
}

std::uint8_t* CSkinImage::AllocatePixels(int width, int height, std::size_t bytes)
{
    BITMAPINFO info{};
    BITMAPINFOHEADER& header = info.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = Stride();
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(bytes);
    header.biXPelsPerMeter = PELS_PER_METER;
    header.biYPelsPerMeter = PELS_PER_METER;

    void* bits = nullptr;
    if (m_createDC) {
        m_bitmap.Reset(::CreateDIBSection(m_createDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    } else {
        const WindowDc screen(nullptr);
        m_bitmap.Reset(::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    }
    return m_bitmap ? static_cast<std::uint8_t*>(bits) : nullptr;
}

void CSkinImage::ReleasePixels()
{
    // The DC goes first: GDI does not delete a bitmap that is still selected into one.
    ReleaseMemDC();
    m_bitmap.Reset();
}

void CSkinImage::CaptureFrom(HDC hdc, int left, int top, int right, int bottom)
{
    const int width = right - left;
    const int height = bottom - top;
    Create(width, height, hdc);
    HDC memDC = GetMemDC();
    if (memDC)
        ::BitBlt(memDC, 0, 0, width, height, hdc, left, top, SRCCOPY);
}

HDC CSkinImage::GetMemDC()
{
    if (m_memDC)
        return m_memDC;
    m_memDC.Reset(::CreateCompatibleDC(nullptr));
    if (m_memDC && m_bitmap)
        m_displaced = ::SelectObject(m_memDC, m_bitmap);
    return m_memDC;
}

void CSkinImage::ReleaseMemDC()
{
    if (!m_memDC)
        return;
    if (m_displaced)
        ::SelectObject(m_memDC, m_displaced);
    m_memDC.Reset();
    m_displaced = nullptr;
}

BOOL CSkinImage::Draw(HDC hdc, int x, int y)
{
    if (!m_bitmap)
        return FALSE;
    // A bitmap can be selected into one DC at a time.
    ReleaseMemDC();
    const MemoryDc temporary(::CreateCompatibleDC(hdc));
    if (!temporary)
        return FALSE;
    // Declared after the DC, so the bitmap is deselected before the DC is deleted.
    const ScopedSelect select(temporary, m_bitmap);
    return ::BitBlt(hdc, x, y, Width(), Height(), temporary, 0, 0, SRCCOPY);
}

void AlphaBlendImage(HDC hdc, int x, int y, const CSkinImage& image, const unsigned char* mask, int maskSize)
{
    const int w = image.Width();
    const int h = image.Height();
    if (!image.HasPicture() || w <= 0 || h <= 0)
        return;
    CSkinImage background;
    background.CaptureFrom(hdc, x, y, x + w, y + h);
    HDC backgroundDC = background.GetMemDC();
    if (!background.HasPicture() || !backgroundDC)
        return;
    // The capture must have landed in the section's bits before they are read.
    ::GdiFlush();
    BlendMaskedPixels(background, image, mask, maskSize > 0 ? static_cast<std::size_t>(maskSize) : 0);
    ::BitBlt(hdc, x, y, w, h, backgroundDC, 0, 0, SRCCOPY);
}
