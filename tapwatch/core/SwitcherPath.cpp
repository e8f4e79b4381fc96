/*
 * Builds paths to files in a module's own folder by cutting the module's file name at its last
 * backslash, either into a caller's fixed buffer or as a new string.
 */
#include "tapwatch/core/SwitcherPath.h"

namespace {
// The folder's length in a module's file name: where its last '\' is; npos when there is none.
std::size_t FolderLength(std::wstring_view moduleFileName) { return moduleFileName.rfind(L'\\'); }
} // namespace

bool BuildSwitcherPath(bool moduleKnown, std::wstring_view moduleFileName, wchar_t* buffer,
                       std::size_t capacity)
{
    if (buffer == nullptr || capacity == 0)
        return false;
    // Ended at once, so that a failure below leaves an empty string.
    buffer[0] = L'\0';

    std::wstring_view folder;
    if (moduleKnown) {
        const std::size_t slash = FolderLength(moduleFileName);
        if (slash != std::wstring_view::npos)
            folder = moduleFileName.substr(0, slash);
    }
    const std::wstring_view file(SWITCHER_FILE_NAME);
    // The 1 is for the terminator: a folder of 8 characters and a file name of 13 need a capacity
    // of 22. A name that does not fit is refused, not cut.
    if (folder.size() + file.size() + 1 > capacity)
        return false;

    std::size_t n = 0;
    // The folder comes without its last backslash and none is added here, so SWITCHER_FILE_NAME
    // has to bring its own.
    for (wchar_t c : folder)
        buffer[n++] = c;
    for (wchar_t c : file)
        buffer[n++] = c;
    buffer[n] = L'\0';
    return true;
}

std::wstring FileBesideModule(std::wstring_view moduleFileName, std::wstring_view fileName)
{
    const std::size_t slash = FolderLength(moduleFileName);
    if (slash == std::wstring_view::npos)
        return {};
    // Here the backslash is kept, so fileName is given without one.
    std::wstring path(moduleFileName.substr(0, slash + 1));
    path += fileName;
    return path;
}
