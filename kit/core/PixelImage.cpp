/*
 * Manages the pixel buffer of a picture and fills it from RGB rows or from an archive entry.
 * Create frees the old buffer, sets the size and asks the virtual AllocatePixels for a new one, so
 * a derived class can supply other storage. The size is kept even when there is no buffer;
 * HasPicture, not the width or height, tells whether pixels may be touched.
 */
#include "kit/core/PixelImage.h"

#include <cstdlib>
#include <cstring>

#include "kit/core/ImageArchive.h"
#include "kit/core/MemoryStream.h"

namespace {
// Far above any screen or skin picture; keeps a damaged size from asking for
// gigabytes.
constexpr std::size_t MAX_PIXEL_BYTES = 256u << 20;
}  // namespace

CPixelImage::~CPixelImage()
{
    Free();
}

bool CPixelImage::Create(int width, int height)
{
    Free();
    m_width = width;
    m_height = height;
    // The width is checked before ImageStride rounds it up, so the rounding cannot overflow;
    // stride 0 marks a width that is refused.
    m_stride = width > 0 && static_cast<std::size_t>(width) <= MAX_PIXEL_BYTES / 3 ? ImageStride(width) : 0;
    if (width <= 0 || height <= 0 || m_stride == 0)
        return true;
    const std::size_t rowBytes = static_cast<std::size_t>(m_stride) * 3;
    // Dividing the limit avoids a product of height and row size that might not fit.
    if (static_cast<std::size_t>(height) > MAX_PIXEL_BYTES / rowBytes)
        return true;
    m_bits = AllocatePixels(width, height, rowBytes * static_cast<std::size_t>(height));
    return true;
}

void CPixelImage::Free()
{
    // Storage may hold more than the buffer (a cached DC): release it always.
    ReleasePixels();
    m_bits = nullptr;
}

std::uint8_t* CPixelImage::AllocatePixels(int /*width*/, int /*height*/, std::size_t bytes)
{
    // calloc zeroes the pixels and the padding at the row ends.
    m_heap = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    return m_heap;
}

void CPixelImage::ReleasePixels()
{
    std::free(m_heap);
    m_heap = nullptr;
}

void CPixelImage::SetRgbPixels(const std::uint8_t* rgb, int width, int height)
{
    // The old buffer is gone after this call, so rgb must not point into it. A null rgb leaves a
    // zeroed picture of the new size.
    Create(width, height);
    if (!m_bits || !rgb)
        return;
    const std::size_t sourceRow = static_cast<std::size_t>(width) * 3;
    for (int i = 0; i < height; ++i) {
        const std::uint8_t* source = rgb + static_cast<std::size_t>(i) * sourceRow;
        std::uint8_t* target = Row(i);
        for (int x = 0; x < width; ++x) {
            // Swaps red and blue; Row(i) has already turned the top-down order into bottom-up.
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
            source += 3;
            target += 3;
        }
    }
}

Color CPixelImage::GetPixel(int x, int y) const
{
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    const std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * 3;
    return MakeColor(p[2], p[1], p[0]);
}

bool CPixelImage::LoadFromArchive(const std::wstring& indexPath, int id, const std::wstring& dataPath)
{
    CImageArchive archive;
    archive.Open(indexPath, dataPath);
    return LoadFromArchive(archive, id);
}

bool CPixelImage::LoadFromArchive(CImageArchive& archive, int id)
{
    int offset = 0;
    int size = 0;
    if (!archive.FindEntry(id, offset, size))
        return false;
    ArchiveBlock block;
    if (!archive.ReadEntry(offset, size, block))
        return false;
    // The stream only borrows the block's bytes, so block has to outlive it; being declared first,
    // it is destroyed last.
    CMemoryStream stream(block.bytes.get(), block.size);
    return LoadPng(stream);
}
