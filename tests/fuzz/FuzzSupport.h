#pragma once
// Shared by the fuzz targets: a private scratch folder and a system whose
// program lives in it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "kit/core/SystemInfo.h"

// A folder of this process, made once and removed at exit; the kit sees it
// in backslash form.
inline const std::string& FuzzFolder()
{
    // Never destroyed, so the exit handler that removes it can still read it.
    static const std::string* folder = [] {
        const char* shm = "/dev/shm";
        struct stat info;
        std::string base = (stat(shm, &info) == 0 && S_ISDIR(info.st_mode)) ? shm : "/tmp";
        auto* made = new std::string(base + "/suite_fuzz_XXXXXX");
        if (!mkdtemp(&(*made)[0]))
            std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzFolder(), ignored);
        });
        return made;
    }();
    return *folder;
}

inline std::wstring ToKitPath(const std::string& path)
{
    std::wstring wide(path.begin(), path.end());
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    return wide;
}

inline void WriteFuzzFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

class FuzzSystem : public ISystemInfo {
public:
    int height = 320;
    int GetScreenWidth() const override { return 240; }
    int GetScreenHeight() const override { return height; }
    bool GetOsVersion(OsVersion& version) const override
    {
        version = OsVersion{OS_PLATFORM_WIN32_NT, 10, 0};
        return true;
    }
    bool GetPlatformType(std::wstring&) const override { return false; }
    bool GetProgramPath(std::wstring& path) const override
    {
        path = ToKitPath(FuzzFolder()) + L"\\Flipdeck.exe";
        return true;
    }
};
