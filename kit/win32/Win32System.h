#pragma once
// The kit's view of the running system on Win32: screen size, version,
// program path and the ANSI code page.
#include "kit/core/AnsiCodePage.h"
#include "kit/core/SystemInfo.h"

class CWin32SystemInfo : public ISystemInfo {
public:
    int GetScreenWidth() const override;
    int GetScreenHeight() const override;
    bool GetOsVersion(OsVersion& version) const override;
    // Desktop Windows has no platform type.
    bool GetPlatformType(std::wstring& type) const override;
    bool GetProgramPath(std::wstring& path) const override;
};

// CP_ACP.
class CWin32AnsiCodePage : public IAnsiCodePage {
public:
    std::wstring ToWide(const std::string& text) const override;
};

// The program's instances, usable during static initialisation.
const ISystemInfo& Win32SystemInfo();
const IAnsiCodePage& Win32AnsiCodePage();
