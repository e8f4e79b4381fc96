/*
 * Converts between PNG and RGBA pictures in memory, writes byte vectors to files and parses hex
 * colours. Reading uses libpng's simplified API, while encoding uses the classic one with a
 * callback that collects the stream in a vector. Failures come back as false, or as an empty
 * vector from the two encoders.
 */
#include "Pixels.h"

#include <png.h>

#include <cstdio>
#include <cstring>

bool ReadPng(const std::string& path, RgbaPicture& picture, std::string& error)
{
    png_image image;
    // libpng requires the structure to be zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": cannot read PNG (" + image.message + ")";
        return false;
    }
    // The format must be chosen after the header is read and before PNG_IMAGE_SIZE, which depends
    // on it. libpng then converts whatever the file holds.
    image.format = PNG_FORMAT_RGBA;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        error = path + ": damaged PNG (" + image.message + ")";
        png_image_free(&image);
        return false;
    }
    return true;
}

namespace {

void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The vector needs no flushing, but a null function would make libpng fall back to one that treats
// the io pointer as a FILE.
void NoFlush(png_structp) {}

std::vector<uint8_t> Encode(const RgbaPicture& picture, bool withAlpha)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    const int channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> row(size_t(picture.width) * channels);
    // libpng errors jump back here. Both out and row are constructed before this point, so the
    // jump skips no constructor. The partial stream is dropped, and ImageArchiveWriter::Add
    // reports the empty result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, AppendToVector, NoFlush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, picture.width, picture.height, 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        // With three channels the alpha byte is simply left out, not blended, so the picture has
        // to be flattened beforehand.
        for (int x = 0; x < picture.width; ++x)
            std::memcpy(&row[size_t(x) * channels], picture.At(x, y), channels);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

std::vector<uint8_t> EncodeRgbPng(const RgbaPicture& picture) { return Encode(picture, false); }
std::vector<uint8_t> EncodeRgbaPng(const RgbaPicture& picture) { return Encode(picture, true); }

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": cannot create file";
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closes even after a short write. Buffered bytes may reach the disk only now, so a failed
    // close counts as a failed write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

bool ParseRgb(const std::string& text, Rgb& color)
{
    std::string hex = text;
    if (!hex.empty() && hex[0] == '#')
        hex.erase(0, 1);
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(hex, nullptr, 16);
    // Each cast keeps the low byte: for 1A2B3C, the shift by 8 gives 0x1A2B and g becomes 0x2B. On
    // failure color is left untouched.
    color = Rgb{uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    return true;
}
