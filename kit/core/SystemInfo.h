#pragma once
// What the device profile and the skin and sound folders ask of the system:
// the screen size, the operating system's version, the platform type text and
// the running program's path.
#include <cstdint>
#include <string>

// As OSVERSIONINFOW's platform identifier.
constexpr std::uint32_t OS_PLATFORM_WIN32_NT = 2;
constexpr std::uint32_t OS_PLATFORM_WIN32_CE = 3;

struct OsVersion {
    std::uint32_t platformId = 0;
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
};

class ISystemInfo {
public:
    virtual ~ISystemInfo() = default;
    // SM_CXSCREEN and SM_CYSCREEN, read anew at each call.
    virtual int GetScreenWidth() const = 0;
    virtual int GetScreenHeight() const = 0;
    virtual bool GetOsVersion(OsVersion& version) const = 0;
    // SPI_GETPLATFORMTYPE: "PocketPC", "Palm PC2"...; false where the system has none.
    virtual bool GetPlatformType(std::wstring& type) const = 0;
    // The running executable's full path; false when it cannot be read.
    virtual bool GetProgramPath(std::wstring& path) const = 0;
};
