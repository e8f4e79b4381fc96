#pragma once
// A skin picture on Win32: the portable pixel image whose buffer is the bits of
// a 24-bit bottom-up DIB section, with a cached memory DC for blitting parts of
// it and the masked blend onto a device context.
#include <windows.h>

#include "base/win32/Handles.h"
#include "kit/core/PixelImage.h"

class CSkinImage : public CPixelImage {
public:
    CSkinImage() = default;
    ~CSkinImage() override;

    using CPixelImage::Create;
    // Discards the previous picture; hdc (the screen when NULL) is the device
    // the section is made for. Always TRUE: when the system refuses, the
    // image has no bitmap and draws nothing.
    BOOL Create(int width, int height, HDC hdc);
    // Makes the image a copy of that rectangle of hdc.
    void CaptureFrom(HDC hdc, int left, int top, int right, int bottom);
    // A memory DC holding the bitmap, made on first demand and kept; NULL if
    // it cannot be made.
    HDC GetMemDC();
    void ReleaseMemDC();
    BOOL Draw(HDC hdc, int x, int y);

    HBITMAP Bitmap() const { return m_bitmap.Get(); }

protected:
    std::uint8_t* AllocatePixels(int width, int height, std::size_t bytes) override;
    void ReleasePixels() override;

private:
    GdiBitmap m_bitmap;
    // The cached memory DC holds the bitmap; what it displaced goes back first.
    MemoryDc m_memDC;
    HGDIOBJ m_displaced = nullptr;
    HDC m_createDC = nullptr;
};

// Draws image at (x, y) on hdc through its alpha mask (maskSize bytes; bytes
// the picture needs beyond them count as 0). The background is read back from
// hdc, so it must be a DC whose pixels can be read.
void AlphaBlendImage(HDC hdc, int x, int y, const CSkinImage& image, const unsigned char* mask, int maskSize);
