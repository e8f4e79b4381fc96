// The skin file reader on arbitrary bytes: loading keeps only bounded,
// complete lines, and lookups (the program's keys and keys taken from the
// input itself) stay within the table and the skin folder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "FuzzSupport.h"
#include "kit/core/KitFile.h"
#include "kit/core/SkinConfig.h"

namespace {

const wchar_t* const kSkinKeys[] = {
    L"Imagedata24", L"Imageindex24", L"Imagedata32", L"Imagedata32", L"Alphadata32", L"Alphaindex32",
    L"bmsb24_index", L"bmsb24", L"bmsb32_index", L"bmsb32", L"bmsb32_alpindex", L"bmsb32_alp",
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string skinFolder = [] {
        std::string folder = FuzzFolder() + "/interfaces";
        mkdir(folder.c_str(), 0700);
        return folder;
    }();
    WriteFuzzFile(skinFolder + "/Default.inf", data, size);

    FuzzSystem system;
    system.height = size % 2 ? 640 : 320;
    CWindows1252CodePage codePage;
    CSkinConfig config(system, codePage, L"Default.inf");
    Check(config.IsOpened());

    const auto& lines = config.GetLines();
    Check(lines.size() <= static_cast<std::size_t>(CONFIG_MAX_LINES));
    for (const std::string& line : lines) {
        Check(!line.empty() && line.size() <= LINE_PIECE_MAX);
        Check(line.find('\n') == line.size() - 1);
        Check(line.find('\0') == std::string::npos);
    }

    const std::wstring folder = ToKitPath(skinFolder) + L"\\";
    for (const wchar_t* key : kSkinKeys) {
        Check(config.GetSkinImagePath(key, L"").compare(0, folder.size(), folder) == 0);
        Check(config.GetCursor() >= 0 && config.GetCursor() <= static_cast<int>(lines.size()));
    }
    // Keys of the input's own first lines, found again through the cursor.
    for (std::size_t i = 0; i < lines.size() && i < 8; ++i) {
        const std::wstring line = codePage.ToWide(lines[i]);
        const std::size_t equals = line.find(L'=');
        if (equals == std::wstring::npos || equals == 0)
            continue;
        const std::wstring key = TrimWhiteSpace(line.substr(0, equals));
        const std::wstring value = config.GetValue(key);
        Check(value == TrimWhiteSpace(value));
        Check(config.GetSkinFilePath(key, L"d").compare(0, folder.size(), folder) == 0);
    }
    return 0;
}
