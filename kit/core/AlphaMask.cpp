#include "kit/core/AlphaMask.h"

#include <zlib.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "kit/core/ImageArchive.h"
#include "kit/core/KitFile.h"
#include "kit/core/PixelImage.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

constexpr int MASK_PREFIX = 4;
constexpr unsigned READ_CHUNK = 64u << 10;

gzFile OpenGzip(const std::wstring& path)
{
#ifdef _WIN32
    return gzopen_w(path.c_str(), "rb");
#else
    // The kit's own open resolves the path; zlib gets a descriptor of its own.
    CFileHandle file = OpenKitFile(path, FileAccess::Read);
    if (!file)
        return nullptr;
    const int fd = dup(fileno(file.Get()));
    if (fd < 0)
        return nullptr;
    gzFile gz = gzdopen(fd, "rb");
    if (!gz)
        close(fd);
    return gz;
#endif
}

struct GzipCloser {
    void operator()(gzFile_s* file) const { gzclose(file); }
};

// Reads up to wanted bytes into a block that grows only as data arrives, so
// a damaged size never asks for more than the content holds. The block ends
// with MASK_PREFIX zero bytes.
unsigned char* ReadBounded(gzFile file, std::size_t wanted, std::size_t& got)
{
    got = 0;
    std::size_t capacity = 0;
    unsigned char* block = nullptr;
    while (got < wanted) {
        const std::size_t chunk = wanted - got < READ_CHUNK ? wanted - got : READ_CHUNK;
        if (got + chunk > capacity) {
            std::size_t next = capacity ? capacity * 2 : chunk;
            if (next < got + chunk)
                next = got + chunk;
            if (next > wanted)
                next = wanted;
            unsigned char* grown = static_cast<unsigned char*>(std::realloc(block, next + MASK_PREFIX));
            if (!grown) {
                std::free(block);
                return nullptr;
            }
            block = grown;
            capacity = next;
        }
        const int n = gzread(file, block + got, static_cast<unsigned>(chunk));
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
        if (static_cast<std::size_t>(n) < chunk)
            break;
    }
    unsigned char* exact = static_cast<unsigned char*>(std::realloc(block, got + MASK_PREFIX));
    if (!exact) {
        std::free(block);
        return nullptr;
    }
    std::memset(exact + got, 0, MASK_PREFIX);
    return exact;
}

}  // namespace

bool LoadAlphaMask(const std::wstring& indexPath, int id, const std::wstring& dataPath, std::size_t pixelCount,
                   unsigned char*& mask, int& maskSize)
{
    int offset = 0;
    int size = 0;
    if (!FindArchiveEntry(indexPath, id, offset, size) || size < MASK_PREFIX)
        return false;
    // A negative offset cannot name a record; one beyond the int range of the
    // seek neither.
    if (offset < 0 || offset > INT_MAX - MASK_PREFIX)
        return false;
    std::unique_ptr<gzFile_s, GzipCloser> file(OpenGzip(dataPath));
    if (!file)
        return false;
    // Past the content's end the seek only leaves nothing to read. Should it
    // fail outright, read nothing rather than the bytes at the start.
    const bool placed = gzseek(file.get(), static_cast<z_off_t>(offset) + MASK_PREFIX, SEEK_SET) >= 0;
    std::size_t got = 0;
    std::size_t wanted = placed ? static_cast<std::size_t>(size - MASK_PREFIX) : 0;
    if (wanted > pixelCount)
        wanted = pixelCount;
    unsigned char* block = ReadBounded(file.get(), wanted, got);
    if (!block)
        return false;
    mask = block;
    maskSize = static_cast<int>(got);
    return true;
}

bool CAlphaMask::Load(const std::wstring& indexPath, int id, const std::wstring& dataPath, std::size_t pixelCount)
{
    Free();
    return LoadAlphaMask(indexPath, id, dataPath, pixelCount, m_bytes, m_size);
}

void CAlphaMask::Free()
{
    std::free(m_bytes);
    m_bytes = nullptr;
    m_size = 0;
}

void BlendMaskedPixels(CPixelImage& background, const CPixelImage& picture, const unsigned char* mask,
                       std::size_t maskSize)
{
    const int w = picture.Width();
    const int h = picture.Height();
    if (!background.HasPicture() || !picture.HasPicture() || background.Width() != w || background.Height() != h)
        return;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.RowBytes());
    for (int r = 0; r < h; ++r) {
        std::uint8_t* target = background.Bits() + r * rowBytes;
        const std::uint8_t* source = picture.Bits() + r * rowBytes;
        const std::size_t maskRow = static_cast<std::size_t>(r) * w;
        for (int i = 0; i < w; ++i) {
            const std::size_t at = maskRow + i;
            const unsigned a = mask && at < maskSize ? mask[at] : 0;
            for (int k = 0; k < 3; ++k)
                target[k] = BlendMaskedByte(source[k], a, target[k]);
            target += 3;
            source += 3;
        }
    }
}
