#pragma once
// Shared by the skin tests: where the build put the packed skin, a system
// whose screen picks the scale, and PNG files read and written with libpng.
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kit/core/SystemInfo.h"

inline std::string SkinOutFolder() { return std::string(SUITE_BINARY_DIR) + "/skin-out"; }
inline std::string RasterFolder() { return std::string(SUITE_BINARY_DIR) + "/skin/pictures"; }
inline std::string SkinPackProgram() { return std::string(SUITE_BINARY_DIR) + "/tools/packer/skinpack"; }

// Each byte becomes one wide character, so "/a/b" gives "\a\b". Nothing is decoded: a multi-byte
// UTF-8 character would come out as several characters.
inline std::wstring ToDevicePath(const std::string& hostPath)
{
    std::wstring path;
    for (char c : hostPath)
        path += c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(c));
    return path;
}

// A program installed in a folder, on a screen of the given size.
class InstalledProgram : public ISystemInfo {
public:
    InstalledProgram(const std::string& folder, int width, int height)
        : m_path(ToDevicePath(folder + "/Flipdeck.exe")), m_width(width), m_height(height)
    {
    }
    int GetScreenWidth() const override { return m_width; }
    int GetScreenHeight() const override { return m_height; }
    bool GetOsVersion(OsVersion& version) const override
    {
        version = OsVersion{OS_PLATFORM_WIN32_NT, 10, 0};
        return true;
    }
    bool GetPlatformType(std::wstring&) const override { return false; }
    bool GetProgramPath(std::wstring& path) const override
    {
        path = m_path;
        return true;
    }

private:
    std::wstring m_path;
    int m_width;
    int m_height;
};

struct RgbaFile {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top-down

    // Nothing checks the range. With a width of 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 =
    // 92.
    const std::uint8_t* At(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

inline bool ReadRgbaPng(const std::string& path, RgbaFile& file)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Must follow the header read, which fills in the file's own format; the buffer size below
    // depends on this one.
    image.format = PNG_FORMAT_RGBA;
    file.width = int(image.width);
    file.height = int(image.height);
    file.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    return png_image_finish_read(&image, nullptr, file.rgba.data(), 0, nullptr) != 0;
}

inline bool WriteRgbaPng(const std::string& path, const RgbaFile& file)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(file.width);
    image.height = png_uint_32(file.height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, file.rgba.data(), 0, nullptr) != 0;
}
