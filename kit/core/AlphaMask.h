#pragma once
// Alpha masks and the masked blend. An alpha archive is an index file of the
// image archive's kind and a gzip data file (read as is when not compressed)
// whose uncompressed content holds mask records: a 4-byte prefix, then one
// alpha byte per pixel, rows bottom-up as in CPixelImage.
#include <cstddef>
#include <cstdint>
#include <string>

class CPixelImage;

// Reads mask record id into a new block (freed with free), prefix skipped.
// maskSize is the record size less the prefix; the block carries 4 more zero
// bytes. Where the uncompressed content ends inside the record, the block
// and maskSize stop at the content's end: the missing alpha bytes count as
// 0 in the blend, as zero-filled ones would. A mask holds one byte per pixel,
// so a record larger than the picture it belongs to (pixelCount, width x
// height) is cut there: a damaged size in a small compressed file cannot ask
// for more. On failure mask and maskSize are left unchanged.
bool LoadAlphaMask(const std::wstring& indexPath, int id, const std::wstring& dataPath, std::size_t pixelCount,
                   unsigned char*& mask, int& maskSize);

// Owner of one mask block.
class CAlphaMask {
public:
    CAlphaMask() = default;
    ~CAlphaMask() { Free(); }
    CAlphaMask(const CAlphaMask&) = delete;
    CAlphaMask& operator=(const CAlphaMask&) = delete;

    // Frees the previous mask, then loads record id for a picture of pixelCount pixels.
    bool Load(const std::wstring& indexPath, int id, const std::wstring& dataPath, std::size_t pixelCount);
    void Free();

    bool IsLoaded() const { return m_bytes != nullptr; }
    const unsigned char* Bytes() const { return m_bytes; }
    int Size() const { return m_size; }

private:
    unsigned char* m_bytes = nullptr;
    int m_size = 0;
};

// The blend of one channel byte: picture byte c (stored over white), mask byte
// a, background byte b. Divides by 256, so the result never exceeds 254.
constexpr std::uint8_t BlendMaskedByte(unsigned c, unsigned a, unsigned b)
{
    return c * 255 >= (255 - b) * (255 - a) ? static_cast<std::uint8_t>((c * 255 - (255 - b) * (255 - a)) >> 8) : 0;
}

// Blends picture over background in place through mask. Both images must
// have the same size; mask bytes from maskSize on count as 0.
void BlendMaskedPixels(CPixelImage& background, const CPixelImage& picture, const unsigned char* mask,
                       std::size_t maskSize);
