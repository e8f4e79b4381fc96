#pragma once
// The portable part of a skin image: one picture as 24-bit pixels, 3 bytes
// per pixel in blue, green, red order, rows bottom-up, each row stride * 3
// bytes with stride = width rounded up to a multiple of 4. The same layout
// as a 24-bit bottom-up DIB section, so the Win32 image can hand its section's
// bits to this class and every pixel routine works on both.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Geometry.h"

class CDataStream;
class CImageArchive;

// PNG pictures larger than this in either direction, or with more pixels in
// all, are refused: a strip of VGA-screen pictures fits well within both.
constexpr int PNG_MAX_DIMENSION = 4096;
constexpr long PNG_MAX_PIXELS = 2L << 20;

constexpr int ImageStride(int width) { return (width + 3) / 4 * 4; }

class CPixelImage {
public:
    CPixelImage() = default;
    virtual ~CPixelImage();
    CPixelImage(const CPixelImage&) = delete;
    CPixelImage& operator=(const CPixelImage&) = delete;

    // Discards the previous picture and makes a new one of this size. Always
    // true; when no buffer can be had the image holds no picture.
    bool Create(int width, int height);
    // rgb: top-down rows of width * 3 bytes, red first.
    void SetRgbPixels(const std::uint8_t* rgb, int width, int height);
    // Decodes one PNG stream. On failure the previous picture stays.
    bool LoadPng(CDataStream& stream);
    // Loads entry id of an image archive.
    bool LoadFromArchive(const std::wstring& indexPath, int id, const std::wstring& dataPath);
    bool LoadFromArchive(CImageArchive& archive, int id);
    void Free();

    bool HasPicture() const { return m_bits != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return m_stride; }
    int RowBytes() const { return m_stride * 3; }
    std::uint8_t* Bits() { return m_bits; }
    const std::uint8_t* Bits() const { return m_bits; }
    // Start of picture row y (0 is the top); rows are stored bottom-up.
    std::uint8_t* Row(int y) { return m_bits + static_cast<std::size_t>(m_height - 1 - y) * RowBytes(); }
    const std::uint8_t* Row(int y) const { return m_bits + static_cast<std::size_t>(m_height - 1 - y) * RowBytes(); }
    // Picture coordinates (y = 0 is the top row); 0 outside the picture.
    Color GetPixel(int x, int y) const;

protected:
    // Storage of the pixel buffer: a heap block here, a DIB section in the
    // Win32 image. Returns null when the buffer cannot be had.
    virtual std::uint8_t* AllocatePixels(int width, int height, std::size_t bytes);
    virtual void ReleasePixels();
    // A derived class with its own storage calls Free in its destructor, while
    // its ReleasePixels can still run.

private:
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    std::uint8_t* m_bits = nullptr;
    std::uint8_t* m_heap = nullptr;
};
