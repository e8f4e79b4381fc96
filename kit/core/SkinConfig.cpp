/*
 * Finds the skin folder beside the program and builds the paths of the files that the
 * configuration names in it. The constructor points the base class at the skin file and opens it;
 * both lookups then read their key with GetValue and put the folder, worked out anew by
 * SkinFolder, in front.
 */
#include "kit/core/SkinConfig.h"

#include "kit/core/DeviceProfile.h"

namespace {
const wchar_t kSkinFolderName[] = L"interfaces\\";
const wchar_t kHighResSuffix[] = L"_VGA";
} // namespace

std::wstring InsertHighResSuffix(const std::wstring& name)
{
    std::wstring result = name;
    const std::size_t dot = result.rfind(L'.');
    // Only the last dot counts: "a.b.png" becomes "a.b_VGA.png", while ".png" becomes ".png_VGA".
    if (dot != std::wstring::npos && dot > 0)
        result.insert(dot, kHighResSuffix);
    else
        result += kHighResSuffix;
    return result;
}

CSkinConfig::CSkinConfig(const ISystemInfo& system, const IAnsiCodePage& codePage,
                         const std::wstring& skinFileName)
    : CConfigFile(system, codePage)
{
    // The path has to be set before Open, which takes no argument.
    SetPath(SkinFolder() + skinFileName);
    Open();
}

CSkinConfig::~CSkinConfig() = default;

// Relative to the current folder when the program's path cannot be read.
std::wstring CSkinConfig::SkinFolder() const
{
    std::wstring folder;
    GetProgramFolder(m_system, folder);
    return folder + kSkinFolderName;
}

std::wstring CSkinConfig::GetSkinImagePath(const std::wstring& key, const std::wstring& defaultName)
{
    const std::wstring folder = SkinFolder();
    const std::wstring value = GetValue(key);
    if (value.empty())
        return folder + defaultName;
    return folder + (g_nScreenScale == 2 ? InsertHighResSuffix(value) : value);
}

std::wstring CSkinConfig::GetSkinFilePath(const std::wstring& key, const std::wstring& defaultName)
{
    const std::wstring folder = SkinFolder();
    const std::wstring value = GetValue(key);
    return folder + (value.empty() ? defaultName : value);
}
