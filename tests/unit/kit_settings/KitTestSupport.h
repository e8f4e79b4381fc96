#pragma once
// Fakes and fixtures shared by the settings tests: a system whose screen,
// version and program path a test sets, and a temporary program folder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "kit/core/SystemInfo.h"

class FakeSystem : public ISystemInfo {
public:
    int width = 240;
    int height = 320;
    bool hasVersion = true;
    OsVersion version{OS_PLATFORM_WIN32_NT, 10, 0};
    bool hasPlatformType = false;
    std::wstring platformType;
    bool hasProgramPath = true;
    std::wstring programPath = L"\\Program Files\\Suite\\Flipdeck.exe";

    int GetScreenWidth() const override { return width; }
    int GetScreenHeight() const override { return height; }
    bool GetOsVersion(OsVersion& out) const override
    {
        if (hasVersion)
            out = version;
        return hasVersion;
    }
    bool GetPlatformType(std::wstring& out) const override
    {
        if (hasPlatformType)
            out = platformType;
        return hasPlatformType;
    }
    bool GetProgramPath(std::wstring& out) const override
    {
        if (hasProgramPath)
            out = programPath;
        return hasProgramPath;
    }
};

// A fresh folder that stands for the program folder, removed afterwards.
// Paths are handed to the kit in the system's backslash form.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    // The folder as the kit sees it: backslashes, ending with one.
    std::wstring KitFolder() const;
    // The program's path inside the folder, for FakeSystem::programPath.
    std::wstring ProgramPath() const { return KitFolder() + L"Flipdeck.exe"; }
    // Writes bytes to a file below the folder, creating its parents.
    void Write(const std::string& relative, const std::string& bytes) const;
    bool Exists(const std::string& relative) const;

private:
    std::filesystem::path m_root;
};

std::wstring ToKitPath(const std::filesystem::path& path);
