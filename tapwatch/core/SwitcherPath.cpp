#include "tapwatch/core/SwitcherPath.h"

bool BuildSwitcherPath(bool moduleKnown, std::wstring_view moduleFileName, wchar_t* buffer,
                       std::size_t capacity)
{
    if (buffer == nullptr || capacity == 0)
        return false;
    buffer[0] = L'\0';

    std::wstring_view folder;
    if (moduleKnown) {
        const std::size_t slash = moduleFileName.rfind(L'\\');
        if (slash != std::wstring_view::npos)
            folder = moduleFileName.substr(0, slash);
    }
    const std::wstring_view file(SWITCHER_FILE_NAME);
    if (folder.size() + file.size() + 1 > capacity)
        return false;

    std::size_t n = 0;
    for (wchar_t c : folder)
        buffer[n++] = c;
    for (wchar_t c : file)
        buffer[n++] = c;
    buffer[n] = L'\0';
    return true;
}
