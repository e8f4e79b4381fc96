/*
 * Reads and writes single DWORD values under the current user's key, opening it afresh on each
 * call.
 */
#include "tapwatch/win32/HookRegistry.h"

#include "base/win32/Handles.h"

bool ReadFlipdeckDword(const wchar_t* name, DWORD& value)
{
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, FLIPDECK_KEY, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return false;
    const RegKey key(opened);
    DWORD type = 0;
    DWORD data = 0;
    // In, the buffer's capacity; out, the bytes stored: a longer value fails the query.
    DWORD size = sizeof(data);
    if (::RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(data))
        return false;
    // Reached only after every check, so a failed read leaves value untouched.
    value = data;
    return true;
}

void WriteFlipdeckDword(const wchar_t* name, DWORD value)
{
    HKEY opened = nullptr;
    // Creates the key when missing; failures go unreported.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, FLIPDECK_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                          nullptr) != ERROR_SUCCESS)
        return;
    const RegKey key(opened);
    ::RegSetValueExW(key.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}
