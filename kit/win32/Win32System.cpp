/*
 * Answers questions about the running system with direct Win32 calls and converts ANSI text to
 * UTF-16. Nothing is cached, and the queries that can fail return false and leave the caller's
 * output untouched. Both classes are stateless and are reached as const references through the two
 * accessors at the end.
 */
#include "kit/win32/Win32System.h"

#include <windows.h>

#include <vector>

int CWin32SystemInfo::GetScreenWidth() const
{
    return GetSystemMetrics(SM_CXSCREEN);
}

int CWin32SystemInfo::GetScreenHeight() const
{
    return GetSystemMetrics(SM_CYSCREEN);
}

bool CWin32SystemInfo::GetOsVersion(OsVersion& version) const
{
    OSVERSIONINFOW info = {};
    // GetVersionExW checks this size and fails when it is not set first.
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExW(&info))
        return false;
    version.platformId = info.dwPlatformId;
    version.majorVersion = info.dwMajorVersion;
    version.minorVersion = info.dwMinorVersion;
    return true;
}

bool CWin32SystemInfo::GetPlatformType(std::wstring& type) const
{
    return false;
}

// Desktop folders can be deeper than the device's 256 characters, and a cut
// name would point at the wrong folder: the buffer grows until the name fits.
bool CWin32SystemInfo::GetProgramPath(std::wstring& path) const
{
    std::vector<wchar_t> buffer(256);
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return false;
        // A cut name returns the full buffer size, so only a smaller length means a whole path:
        // 300 characters give 256 at first, then 300 in the buffer of 512.
        if (length < buffer.size()) {
            path.assign(buffer.data(), length);
            return true;
        }
        if (buffer.size() >= 32768)
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring CWin32AnsiCodePage::ToWide(const std::string& text) const
{
    if (text.empty())
        return std::wstring();
    // With an explicit length no terminator is counted or written, so needed is exactly the
    // string's size and embedded nulls survive.
    const int length = static_cast<int>(text.size());
    int needed = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (needed <= 0)
        return std::wstring();
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, &wide[0], needed);
    return wide;
}

const ISystemInfo& Win32SystemInfo()
{
    static CWin32SystemInfo system;
    return system;
}

const IAnsiCodePage& Win32AnsiCodePage()
{
    static CWin32AnsiCodePage codePage;
    return codePage;
}
