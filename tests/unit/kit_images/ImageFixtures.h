/*
 * Turns small descriptions into the byte streams and files that the image tests load. A PngShape
 * goes through PackRows and WritePng to become a PNG in memory, and IndexRecords go through
 * IndexBytes to become an index. ScratchFolder puts such bytes on disk, plain or gzip-compressed,
 * and returns the wide path that the loaders take. All functions are inline so that several test
 * sources can include them.
 */
#pragma once
// Fixtures for the image tests, made in the test: PNG streams written with
// libpng, archive files, gzip data files, and a scratch folder.
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

// Describes one picture for WritePng. The defaults give a single 8-bit RGB pixel, but samples
// starts empty and has to be filled with width * height * channels values; PackRows reads it with
// at(), which throws when there are too few.
struct PngShape {
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    double gamma = 0;                  // written as gAMA when not 0
    std::vector<png_color> palette;    // for PNG_COLOR_TYPE_PALETTE
    std::vector<png_byte> paletteAlpha;  // tRNS of a palette picture
    // Samples top-down, row after row, channels interleaved, one value per
    // sample whatever the bit depth.
    std::vector<unsigned> samples;
};

// Gives the samples per pixel. A palette picture takes the default branch: its one sample is an
// index into the palette.
inline int ChannelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
    }
}

// Write callback for libpng, which delivers the stream in pieces. The pointer given to
// png_set_write_fn comes back through png_get_io_ptr, so it must be the address of a Bytes.
inline void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Has to exist although it does nothing: given a null flush function, libpng may fall back to its
// own, which treats the io pointer as a FILE.
inline void NoFlush(png_structp) {}

// Packs samples into PNG rows: several per byte below 8 bits, most significant
// first; big-endian pairs at 16 bits.
inline std::vector<Bytes> PackRows(const PngShape& shape)
{
    const int channels = ChannelsOf(shape.colorType);
    const int perRow = shape.width * channels;
    std::vector<Bytes> rows(shape.height);
    for (int y = 0; y < shape.height; ++y) {
        Bytes& row = rows[y];
        // Rounds up to whole bytes: 3 samples of 4 bits need (12 + 7) / 8 = 2 bytes. The zero fill
        // matters because samples below 8 bits are merged in with OR.
        row.assign((static_cast<size_t>(perRow) * shape.bitDepth + 7) / 8, 0);
        for (int i = 0; i < perRow; ++i) {
            const unsigned v = shape.samples.at(static_cast<size_t>(y) * perRow + i);
            if (shape.bitDepth == 16) {
                row[2 * i] = static_cast<std::uint8_t>(v >> 8);
                row[2 * i + 1] = static_cast<std::uint8_t>(v);
            } else if (shape.bitDepth == 8) {
                row[i] = static_cast<std::uint8_t>(v);
            } else {
                const int bit = i * shape.bitDepth;
                // At depth 2, sample 1 starts at bit 2 and is shifted left by 8 - 2 - 2 = 4, just
                // below sample 0. A value too large for the depth would spill into its neighbour's
                // bits.
                row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - shape.bitDepth - bit % 8));
            }
        }
    }
    return rows;
}

// Encodes the shape in memory and returns the finished stream. When libpng reports an error, the
// test is marked as failed and the result is empty.
inline Bytes WritePng(const PngShape& shape)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The rows and the pointer table are built before setjmp, since a jump out of libpng runs no
    // destructors for objects created after it. The table points into rows, which must not be
    // resized until the picture is written.
    std::vector<Bytes> rows = PackRows(shape);
    std::vector<png_bytep> table;
    for (Bytes& row : rows)
        table.push_back(row.data());
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the fixture";
        return {};
    }
    png_set_write_fn(png, &out, AppendToVector, NoFlush);
    png_set_IHDR(png, info, shape.width, shape.height, shape.bitDepth, shape.colorType,
                 shape.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Palette, transparency and gamma have to be set before png_write_info, which writes these
    // chunks ahead of the image data.
    if (!shape.palette.empty())
        png_set_PLTE(png, info, shape.palette.data(), static_cast<int>(shape.palette.size()));
    if (!shape.paletteAlpha.empty())
        png_set_tRNS(png, info, shape.paletteAlpha.data(), static_cast<int>(shape.paletteAlpha.size()), nullptr);
    if (shape.gamma != 0)
        png_set_gAMA(png, info, shape.gamma);
    png_write_info(png, info);
    png_write_image(png, table.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An 8-bit RGB picture from top-down 0xRRGGBB values.
inline Bytes WriteRgbPng(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    PngShape shape;
    shape.width = width;
    shape.height = height;
    // Splits each value into three samples: 0xFF0000 becomes 255, 0, 0. There must be width *
    // height values.
    for (std::uint32_t p : pixels) {
        shape.samples.push_back((p >> 16) & 0xFF);
        shape.samples.push_back((p >> 8) & 0xFF);
        shape.samples.push_back(p & 0xFF);
    }
    return WritePng(shape);
}

// One index entry, stored as three 32-bit numbers in this order. The fields are signed so that
// tests can write negative ids, offsets and sizes.
struct IndexRecord {
    std::int32_t id;
    std::int32_t offset;
    std::int32_t size;
};

// Writes the low byte first whatever the machine's byte order. The value is shifted as unsigned,
// so -5 becomes FB FF FF FF.
inline void AppendLittleEndian(Bytes& out, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline Bytes IndexBytes(const std::vector<IndexRecord>& records)
{
    Bytes out;
    for (const IndexRecord& r : records) {
        AppendLittleEndian(out, r.id);
        AppendLittleEndian(out, r.offset);
        AppendLittleEndian(out, r.size);
    }
    return out;
}

// A fresh folder per test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // The folder is named after the running test, so an object of this class has to be created
        // while a test runs; outside one there is no current test info. Slashes, which
        // parameterised tests have in their names, would otherwise create nested folders.
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("kit_images_") + test->test_suite_name() + "_" + test->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_path = std::filesystem::temp_directory_path() / name;
        // Clears what an interrupted earlier run of the same test may have left behind.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }

    std::wstring Path(const std::string& name) const { return (m_path / name).wstring(); }
    std::filesystem::path Folder() const { return m_path; }

    // Replaces an existing file of that name, which lets a test write the index again for each
    // case. The path is returned whether or not the file could be opened.
    std::wstring Write(const std::string& name, const Bytes& bytes) const
    {
        std::FILE* file = std::fopen((m_path / name).string().c_str(), "wb");
        if (file) {
            if (!bytes.empty())
                std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return Path(name);
    }

    // Written through zlib's gz functions, as the alpha archives are.
    std::wstring WriteGzip(const std::string& name, const Bytes& bytes) const
    {
        gzFile file = gzopen((m_path / name).string().c_str(), "wb");
        if (file) {
            if (!bytes.empty())
                gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
            gzclose(file);
        }
        return Path(name);
    }

private:
    std::filesystem::path m_path;
};

}  // namespace fixtures
