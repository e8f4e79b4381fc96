// CPixelImage::LoadPng: one PNG stream, read from a CDataStream, decoded to
// 8-bit RGB with libpng.
#include <png.h>

#include <csetjmp>
#include <cstdlib>

#include "kit/core/DataStream.h"
#include "kit/core/PixelImage.h"

namespace {

// Ancillary chunks (text, profiles) are decompressed into memory; none of
// ours comes near this.
constexpr png_alloc_size_t PNG_CHUNK_MALLOC_MAX = 4u << 20;
constexpr double SCREEN_GAMMA = 2.2;

void PngReadCallback(png_structp png, png_bytep buffer, png_size_t length)
{
    CDataStream* stream = static_cast<CDataStream*>(png_get_io_ptr(png));
    if (!stream || stream->Read(buffer, 1, length) < length)
        png_error(png, "Read Error");
}

// The programs have no console: libpng's messages go nowhere, failures come
// back through setjmp.
void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Turns decoded rows of 1 to 4 channels into tightly packed RGB, in place.
// Pixels with an alpha channel (colour types with alpha, or a tRNS chunk
// expanded to alpha) are composited over white: the kit keeps transparency in
// separate masks, and pictures meant for a mask are stored over white too.
void PackRgb(png_bytep pixels, png_uint_32 width, png_uint_32 height, png_size_t rowBytes, int channels)
{
    const bool hasAlpha = channels == 2 || channels == 4;
    const bool isGrey = channels <= 2;
    png_bytep target = pixels;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_const_bytep source = pixels + y * rowBytes;
        for (png_uint_32 x = 0; x < width; ++x) {
            unsigned r = source[0];
            unsigned g = isGrey ? r : source[1];
            unsigned b = isGrey ? r : source[2];
            if (hasAlpha) {
                const unsigned a = source[channels - 1];
                const unsigned white = 255 * (255 - a);
                r = (r * a + white + 127) / 255;
                g = (g * a + white + 127) / 255;
                b = (b * a + white + 127) / 255;
            }
            source += channels;
            // Every source byte of this pixel has been read before it is written.
            target[0] = static_cast<png_byte>(r);
            target[1] = static_cast<png_byte>(g);
            target[2] = static_cast<png_byte>(b);
            target += 3;
        }
    }
}

}  // namespace

bool CPixelImage::LoadPng(CDataStream& stream)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Written after setjmp and read after a longjmp: volatile.
    png_bytep volatile pixels = nullptr;
    png_bytepp volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        std::free(rows);
        std::free(pixels);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    png_set_user_limits(png, PNG_MAX_DIMENSION, PNG_MAX_DIMENSION);
    png_set_chunk_malloc_max(png, PNG_CHUNK_MALLOC_MAX);
    png_set_read_fn(png, &stream, PngReadCallback);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (static_cast<png_alloc_size_t>(width) * height > static_cast<png_alloc_size_t>(PNG_MAX_PIXELS))
        png_error(png, "picture too large");

    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    double fileGamma = 0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, SCREEN_GAMMA, fileGamma);
    png_set_interlace_handling(png);

    png_read_update_info(png, info);
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    const png_size_t rowBytes = png_get_rowbytes(png, info);
    const int channels = png_get_channels(png, info);
    if (bitDepth != 8 || channels < 1 || channels > 4 || rowBytes < static_cast<png_size_t>(width) * channels)
        png_error(png, "unexpected decoded layout");

    pixels = static_cast<png_bytep>(std::malloc(rowBytes * height));
    rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * height));
    if (!pixels || !rows)
        png_error(png, "out of memory");
    for (png_uint_32 i = 0; i < height; ++i)
        rows[i] = pixels + i * rowBytes;

    png_read_image(png, rows);
    png_read_end(png, nullptr);
    std::free(rows);
    rows = nullptr;
    png_destroy_read_struct(&png, &info, nullptr);

    PackRgb(pixels, width, height, rowBytes, channels);
    SetRgbPixels(pixels, static_cast<int>(width), static_cast<int>(height));
    std::free(pixels);
    return true;
}
