// Folders and files of a run.
#include "Files.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "Waits.h"
#include "base/win32/Handles.h"

namespace e2e {

namespace {

std::wstring Env(const wchar_t* name)
{
    wchar_t buffer[1024];
    DWORD n = ::GetEnvironmentVariableW(name, buffer, 1024);
    // The call returns 0 for an unset variable and the size needed when the buffer is too small,
    // so a value of 1024 characters or more reads as empty, like an unset one.
    return n > 0 && n < 1024 ? std::wstring(buffer, n) : std::wstring();
}

std::wstring WithBackslash(std::wstring path)
{
    // An empty path stays empty: a lone backslash would name the root of the current drive.
    if (!path.empty() && path.back() != L'\\')
        path += L'\\';
    return path;
}

}  // namespace

std::wstring FolderOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/");
    // Either separator counts, and it stays on the result so that a file name can be appended
    // directly: C:\a\b.exe gives C:\a\.
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring DocumentsFolder()
{
    // The shell allocates this string and the caller frees it, on failure too; CoTaskMemFree
    // accepts null.
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &path)) && path)
        folder = path;
    ::CoTaskMemFree(path);
    return folder;
}

std::wstring SuiteDir()
{
    std::wstring dir = Env(L"SUITE_DIR");
    // Without the variable, the programs are looked for in a suite folder next to the driver's
    // own.
    if (dir.empty())
        dir = DriverDir() + L"..\\suite";
    return WithBackslash(dir);
}

std::wstring DriverDir()
{
    wchar_t path[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return FolderOf(std::wstring(path, n));
}

std::wstring ProgramPath(const std::wstring& name)
{
    return SuiteDir() + name;
}

std::wstring ScratchPath(const std::wstring& name)
{
    wchar_t temp[MAX_PATH];
    DWORD n = ::GetTempPathW(MAX_PATH, temp);
    std::wstring dir = WithBackslash(std::wstring(temp, n)) + L"suite-e2e\\";
    ::CreateDirectoryW(dir.c_str(), nullptr);
    // The process id keeps drivers running side by side apart, the counter keeps calls within one
    // driver apart: process 812 asking first for a.txt gets 812-1-a.txt. Ids are reused, so a file
    // left by an earlier run is deleted.
    static unsigned counter = 0;
    wchar_t unique[64];
    std::swprintf(unique, 64, L"%lu-%u-", ::GetCurrentProcessId(), ++counter);
    std::wstring path = dir + unique + name;
    ::DeleteFileW(path.c_str());
    return path;
}

std::string Narrow(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    // The first call only measures. With an explicit length no terminator is counted, so n is
    // exactly the string's size. A length of zero would make the call fail, hence the early return
    // above.
    int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], n, nullptr, nullptr);
    return out;
}

std::wstring Widen(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0);
    std::wstring out(n, L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], n);
    return out;
}

std::vector<std::string> ReadLines(const std::wstring& path)
{
    std::vector<std::string> lines;
    // Sharing write and delete access lets a program go on writing or replacing the file while it
    // is read here.
    const KernelHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return lines;
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        content.append(buffer, read);
    std::istringstream in(content);
    std::string line;
    while (std::getline(in, line)) {
        // The bytes arrive untranslated and getline cuts only at the line feed, so the carriage
        // return of a Windows line end is still there.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& l : lines) {
        if (l == line)
            return true;
    }
    return false;
}

bool WaitForLine(const std::wstring& path, const std::string& line, DWORD timeoutMs)
{
    // Each poll reads the whole file afresh. A file not yet created gives no lines, so the wait
    // may begin before its writer does.
    return WaitUntil([&] { return HasLine(ReadLines(path), line); }, timeoutMs);
}

std::vector<unsigned char> ReadBytes(const std::wstring& path)
{
    std::vector<unsigned char> bytes;
    const KernelHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return bytes;
    unsigned char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.insert(bytes.end(), buffer, buffer + read);
    return bytes;
}

bool WriteExceptionList(const std::vector<ExceptionRecord>& records)
{
    constexpr size_t RECORD_BYTES = 532, TITLE_UNITS = 260;
    // A record is 260 two-byte units and three four-byte flags, 520 + 12 = 532 bytes; two records
    // make a file of 1068. The zero fill supplies each title's terminator and padding.
    std::vector<unsigned char> bytes(4 + RECORD_BYTES * records.size(), 0);
    const std::int32_t count = static_cast<std::int32_t>(records.size());
    std::memcpy(bytes.data(), &count, 4);
    for (size_t i = 0; i < records.size(); ++i) {
        unsigned char* record = bytes.data() + 4 + RECORD_BYTES * i;
        // At most 259 units are copied, so a longer title is cut and still ends in a zero.
        const size_t units = std::min(records[i].title.size(), TITLE_UNITS - 1);
        std::memcpy(record, records[i].title.c_str(), units * sizeof(wchar_t));
        // Each bool widens to a 32-bit integer, as the record's last twelve bytes need.
        const std::int32_t flags[3] = {records[i].hide, records[i].minimise, records[i].keep};
        std::memcpy(record + TITLE_UNITS * sizeof(wchar_t), flags, sizeof(flags));
    }
    const KernelHandle file(::CreateFileW(ProgramPath(L"Except.data").c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // A short write counts as failure too.
    return file && ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

}  // namespace e2e
