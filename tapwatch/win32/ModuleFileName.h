#pragma once
// The full file name of a module, read into a buffer long enough for any path.
#include <windows.h>

#include <optional>
#include <string_view>

// The name of module (nullptr: this program). Empty when it could not be read;
// no value when it was cut short. The view points into a buffer of this module
// that the next call overwrites.
inline std::optional<std::wstring_view> ReadModuleFileName(HMODULE module)
{
    constexpr DWORD MODULE_NAME_CHARS = 32768;
    static wchar_t name[MODULE_NAME_CHARS];
    const DWORD length = ::GetModuleFileNameW(module, name, MODULE_NAME_CHARS);
    if (length >= MODULE_NAME_CHARS)
        return std::nullopt;
    return std::wstring_view(name, length);
}
