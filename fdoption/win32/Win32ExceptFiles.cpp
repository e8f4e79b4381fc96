/*
 * Carries out the exception file's reads, writes and replacement with Win32 calls. A step that
 * fails hands Failed its error code and whether waiting may cure it, and LastErrorText and
 * LastFailureMayPass report that pair. Success does not reset the pair, so it means something only
 * after a call that reported failure.
 */
#include "fdoption/win32/Win32ExceptFiles.h"

#include <windows.h>

#include "base/win32/Handles.h"

namespace {

// Another program's handle on the file: it goes when that program has read it.
bool HeldByAnother(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

}  // namespace

void CWin32ExceptFiles::Failed(unsigned long error, bool mayPass)
{
    m_lastError = error;
    m_mayPass = mayPass;
}

IExceptFiles::ReadResult CWin32ExceptFiles::ReadAll(const std::wstring& path, std::size_t maxBytes,
                                                    std::vector<std::uint8_t>& bytes)
{
    // Cleared before the open, so a missing or refused file leaves no bytes from an earlier read.
    bytes.clear();
    // Other readers may share the file, but an open handle with write access makes this open fail
    // with a sharing violation.
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        Failed(error, HeldByAnother(error));
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return ReadResult::NotFound;
        return ReadResult::Failed;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        Failed(GetLastError(), false);
        return ReadResult::Failed;
    }
    const bool tooLarge = static_cast<unsigned long long>(size.QuadPart) > maxBytes;
    // A file of exactly maxBytes is Ok. With a limit of 1000, a file of 1500 gives its first 1000
    // bytes and TooLarge.
    const std::size_t wanted = tooLarge ? maxBytes : static_cast<std::size_t>(size.QuadPart);
    bytes.resize(wanted);
    std::size_t done = 0;
    while (done < wanted) {
        DWORD got = 0;
        // At most 1 MiB per call, which keeps the count within a DWORD whatever the total: 2.5 MiB
        // takes at least three reads.
        const DWORD chunk = static_cast<DWORD>(wanted - done < 0x100000 ? wanted - done : 0x100000);
        // After a failure here the vector still has its full wanted size, with zeros where nothing
        // arrived, so its contents must not be used.
        if (!ReadFile(file, bytes.data() + done, chunk, &got, nullptr)) {
            const DWORD error = GetLastError();
            Failed(error, HeldByAnother(error));
            return ReadResult::Failed;
        }
        if (got == 0)
            break;  // the file shrank meanwhile: keep what arrived
        done += got;
    }
    bytes.resize(done);
    return tooLarge ? ReadResult::TooLarge : ReadResult::Ok;
}

bool CWin32ExceptFiles::WriteAll(const std::wstring& path, const std::vector<std::uint8_t>& bytes)
{
    // CREATE_ALWAYS empties an existing file at once. The old list survives a failed write only
    // when the bytes go to another path first and Replace then moves that file over it.
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        Failed(error, HeldByAnother(error));
        return false;
    }
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size() || !FlushFileBuffers(file)) {
        const DWORD error = GetLastError();
        // WriteFile can return success after a short write, leaving no error code;
        // ERROR_WRITE_FAULT then gives the message a real failure to name.
        Failed(error != 0 ? error : ERROR_WRITE_FAULT, false);
        return false;
    }
    return true;
}

bool CWin32ExceptFiles::Replace(const std::wstring& source, const std::wstring& target)
{
    // A read-only list stays as it is, whichever way the file system treats a replace.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // A target that does not exist yet gives INVALID_FILE_ATTRIBUTES and goes on to the rename.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        Failed(ERROR_ACCESS_DENIED, false);
        return false;
    }
    // One rename over the old file: a reader finds the old list or the new one, never none.
    if (!MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // A file open in another program refuses to be replaced, as access denied
        // or as a sharing violation depending on the system.
        const DWORD error = GetLastError();
        // Access denied counts as passing here, unlike the read-only case above, which waiting
        // would not change.
        Failed(error, HeldByAnother(error) || error == ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

void CWin32ExceptFiles::Pause(unsigned milliseconds)
{
    Sleep(milliseconds);
}

void CWin32ExceptFiles::Remove(const std::wstring& path)
{
    // The result is dropped and Failed is not called, so cleaning up after a failed write keeps
    // the reason for that failure.
    DeleteFileW(path.c_str());
}

std::wstring CWin32ExceptFiles::LastErrorText()
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        m_lastError, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // The system allocates the text, hence LocalFree below. A code it has no text for becomes, for
    // example, "error 1234".
    std::wstring result = length && text ? std::wstring(text, length) : L"error " + std::to_wstring(m_lastError);
    if (text)
        LocalFree(text);
    // "Access is denied." with its line break becomes "Access is denied", ready to stand inside a
    // longer sentence.
    while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r' || result.back() == L' ' ||
                               result.back() == L'.'))
        result.pop_back();
    return result;
}
