#pragma once
// A program folder of its own for each test, with the packed default skin
// copied in when a test asks for it, and a system whose program lives there.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/core/SystemInfo.h"

class ScratchProgram : public ISystemInfo {
public:
    ScratchProgram()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "suite_robust_XXXXXX").string();
        if (!mkdtemp(&pattern[0]))
            std::abort();
        m_root = pattern;
    }
    ~ScratchProgram() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    ScratchProgram(const ScratchProgram&) = delete;
    ScratchProgram& operator=(const ScratchProgram&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    // A folder as the kit sees it: backslashes, ending with one.
    std::wstring KitFolder(const std::string& relative = "") const
    {
        std::string host = (m_root / relative).string();
        while (!host.empty() && host.back() == '/')
            host.pop_back();
        std::wstring path;
        for (char c : host + "/")
            path += c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(c));
        return path;
    }
    void Write(const std::string& relative, const std::string& bytes) const
    {
        std::filesystem::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative, std::ios::binary) << bytes;
    }

    int GetScreenWidth() const override { return 240; }
    int GetScreenHeight() const override { return 320; }
    bool GetOsVersion(OsVersion& version) const override
    {
        version = OsVersion{OS_PLATFORM_WIN32_NT, 10, 0};
        return true;
    }
    bool GetPlatformType(std::wstring&) const override { return false; }
    bool GetProgramPath(std::wstring& path) const override
    {
        path = KitFolder() + L"Flipdeck.exe";
        return true;
    }

private:
    std::filesystem::path m_root;
};

// Where the host build packed the default skin and its sounds.
inline std::filesystem::path PackedSkinFolder() { return std::filesystem::path(SUITE_BINARY_DIR) / "skin-out"; }
