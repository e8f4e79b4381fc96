// Stand-in for the options program: appends one line to the file named by
// FD_OPTION_LOG, holding the "Task Ignore" value it finds, and ends.
#include <windows.h>

#include <string>

namespace {

std::wstring TaskIgnoreValue()
{
    wchar_t value[512] = L"";
    DWORD bytes = sizeof(value) - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_CURRENT_USER, L"Software\\ZANDREL\\Velmora\\Flipdeck", L"Task Ignore", RRF_RT_REG_SZ,
                       nullptr, value, &bytes) != ERROR_SUCCESS)
        return L"<none>";
    return value;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t path[MAX_PATH] = L"";
    if (!::GetEnvironmentVariableW(L"FD_OPTION_LOG", path, MAX_PATH))
        return 1;
    const std::wstring line = L"STARTED " + TaskIgnoreValue() + L"\n";
    char utf8[1200];
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), utf8,
                                        sizeof(utf8), nullptr, nullptr);
    HANDLE file = ::CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    ::WriteFile(file, utf8, n > 0 ? n : 0, &written, nullptr);
    ::CloseHandle(file);
    return 0;
}
