/*
 * Gives the settings tests a temporary folder in the role of the program's folder, made by the
 * constructor, removed by the destructor, and reported with backslashes as the kit's paths have
 * them.
 */
#include "KitTestSupport.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

std::wstring ToKitPath(const std::filesystem::path& path)
{
    std::wstring text = path.wstring();
    for (wchar_t& c : text)
        if (c == L'/')
            c = L'\\';
    return text;
}

TempProgramFolder::TempProgramFolder()
{
    // Process id and counter together keep folders apart, both within one test run and between
    // runs side by side.
    static std::atomic<int> counter{0};
    m_root = std::filesystem::temp_directory_path() /
             ("kit_settings_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(m_root);
    std::filesystem::create_directories(m_root);
}

TempProgramFolder::~TempProgramFolder()
{
    // With an error code remove_all reports file errors without throwing, which would end the
    // program inside a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

std::wstring TempProgramFolder::KitFolder() const
{
    // The closing backslash lets callers append a file name directly.
    return ToKitPath(m_root) + L"\\";
}

void TempProgramFolder::Write(const std::string& relative, const std::string& bytes) const
{
    const std::filesystem::path path = m_root / relative;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode writes CR LF and NUL bytes exactly as a test gives them.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

bool TempProgramFolder::Exists(const std::string& relative) const
{
    return std::filesystem::exists(m_root / relative);
}
