/*
 * Sets up a program in a scratch folder without a usable skin, and locates system programs.
 * CopyProgramAlone copies the executable first; for SkinCopy::Damaged it then passes interfaces
 * and Sound to CopyDamaged, which shortens the copies and leaves the sources as they are. A
 * failure at either stage comes back as an empty path, with what was already copied left in place.
 */
#include "ProgramCopy.h"

#include <windows.h>

#include "Files.h"
#include "base/win32/Handles.h"

namespace e2e {

namespace {

bool EndsWith(const std::wstring& text, const std::wstring& ending)
{
    // The size test comes first because the subtraction would wrap round for a text shorter than
    // the ending. Case counts: .INF does not match .inf.
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Copies a folder's files with every archive and sound cut to half its length;
// the two text files that name them stay whole, so the programs do reach them.
bool CopyDamaged(const std::wstring& from, const std::wstring& to)
{
    ::CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((from + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const std::wstring name = found.cFileName;
        const std::wstring target = to + L"\\" + name;
        // The call stands before "&& ok" so that one failure does not stop later files from being
        // copied.
        ok = ::CopyFileW((from + L"\\" + name).c_str(), target.c_str(), FALSE) && ok;
        if (EndsWith(name, L".inf"))
            continue;
        const KernelHandle file(::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ok = file && ok;
        // Halving rounds down: a 1001-byte file keeps its first 500 bytes.
        if (file) {
            ::SetFilePointer(file, static_cast<LONG>(found.nFileSizeLow / 2), nullptr, FILE_BEGIN);
            ok = ::SetEndOfFile(file) && ok;
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return ok;
}

}  // namespace

std::wstring CopyProgramAlone(const wchar_t* program, SkinCopy skin)
{
    const std::wstring folder = ScratchPath(std::wstring(L"alone-") + program) + L"\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring copy = folder + program;
    if (!::CopyFileW(ProgramPath(program).c_str(), copy.c_str(), FALSE))
        return L"";
    if (skin == SkinCopy::Damaged) {
        for (const wchar_t* sub : {L"interfaces", L"Sound"}) {
            if (!CopyDamaged(ProgramPath(sub), folder + sub))
                return L"";
        }
    }
    return copy;
}

const char* SkinCopyName(SkinCopy skin)
{
    return skin == SkinCopy::Missing ? "Missing" : "Damaged";
}

std::wstring SystemProgram(const wchar_t* name)
{
    wchar_t path[MAX_PATH] = L"";
    const DWORD n = ::SearchPathW(nullptr, name, nullptr, MAX_PATH, path, nullptr);
    // SearchPathW returns 0 when it finds nothing and the needed size when the buffer is too
    // small, hence both bounds.
    return n > 0 && n < MAX_PATH ? std::wstring(path) : std::wstring();
}

}  // namespace e2e
