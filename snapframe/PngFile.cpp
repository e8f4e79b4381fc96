/*
 * Encodes a picture with libpng and stores it under the first free number in a folder.
 * SaveNumberedPng claims a name by creating the file, hands the open handle to WritePng, and
 * deletes the file again if encoding fails. libpng sends its output to WriteBytes, and an error
 * there jumps back into WritePng, which frees the libpng structures and returns false.
 */
#include "snapframe/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "base/win32/Handles.h"

namespace {

// Beyond this many captures in one folder something else is wrong.
constexpr int MAX_NUMBER = 99999;

// Lives on WritePng's stack and reaches WriteBytes as libpng's I/O pointer.
struct PngSink {
    HANDLE file;
    bool failed = false;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    while (length > 0) {
        // WriteFile takes a 32-bit count, so long blocks go out in pieces of at most 0x100000
        // bytes: 0x280000 becomes two full pieces and one of 0x80000.
        const DWORD chunk = length > 0x100000 ? 0x100000 : static_cast<DWORD>(length);
        DWORD written = 0;
        if (!WriteFile(sink->file, data, chunk, &written, nullptr) || written != chunk) {
            sink->failed = true;
            // Does not return: it jumps to the setjmp in WritePng.
            png_error(png, "write failed");
        }
        data += chunk;
        length -= chunk;
    }
}

// Nothing is buffered here. With a null callback libpng would use its default flush, which takes
// the I/O pointer for a FILE*.
void FlushBytes(png_structp) {}

std::wstring NumberedName(const std::wstring& prefix, int number)
{
    wchar_t digits[16];
    // Three digits is a minimum: 7 gives 007, 1234 stays 1234.
    std::swprintf(digits, 16, L"%03d", number);
    return prefix + digits + L".png";
}

}  // namespace

bool WritePng(HANDLE file, const RgbImage& image)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    PngSink sink{file};
    // Has to be set before the calls below, since any of them may report an error by jumping here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, WriteBytes, FlushBytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(image.pixels.data() + stride * y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return !sink.failed;
}

bool SaveNumberedPng(const std::wstring& folder, const std::wstring& prefix, const RgbImage& image,
                     std::wstring* path)
{
    for (int number = 1; number <= MAX_NUMBER; ++number) {
        const std::wstring candidate = folder + L"\\" + NumberedName(prefix, number);
        // CREATE_NEW checks and creates in one step, so two captures cannot claim the same number.
        KernelHandle file(CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            // Other errors, such as a missing folder, would most likely recur for each number, so
            // the search stops.
            return false;
        }
        const bool written = WritePng(file, image);
        // The file was opened without sharing, so it must be closed before DeleteFileW can remove
        // it.
        file.Reset();
        if (!written) {
            // A half-written picture is worse than none.
            DeleteFileW(candidate.c_str());
            return false;
        }
        *path = candidate;
        return true;
    }
    return false;
}
