// Stands in for the task switcher beside a copy of Tapwatch: appends the
// arguments it was started with to "switcher.log" in its own folder.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int)
{
    wchar_t module[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 1;
    std::wstring log(module, length);
    log.resize(log.rfind(L'\\') + 1);
    log += L"switcher.log";

    std::wstring text = arguments ? arguments : L"";
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    std::string line = text.empty() ? "START" : "START " + std::string(text.begin(), text.end());
    line += "\n";

    HANDLE file = ::CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ::CloseHandle(file);
    return 0;
}
