/*
 * Carries the registry backend interface over to the Win32 registry below HKEY_CURRENT_USER,
 * handing the result codes of opening, reading and writing back unchanged. CreateKey or OpenKey
 * yields an opaque key, which QueryValue and SetValue take until CloseKey ends it. The class holds
 * no state, so one shared instance serves every caller.
 */
#include "kit/win32/Win32Registry.h"

#include <windows.h>

namespace {

HKEY ToHandle(RegistryKey key)
{
    return reinterpret_cast<HKEY>(key);
}

} // namespace

// The device's registry ignores access rights; the desktop's needs them asked for.
long CWin32Registry::CreateKey(const std::wstring& path, RegistryKey* key)
{
    HKEY handle = nullptr;
    DWORD disposition = 0;
    LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                  KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &handle, &disposition);
    // The caller's key is written only on success; after an error it keeps its old value.
    if (result == ERROR_SUCCESS)
        *key = reinterpret_cast<RegistryKey>(handle);
    return result;
}

long CWin32Registry::OpenKey(const std::wstring& path, RegistryKey* key)
{
    HKEY handle = nullptr;
    // Opened for reading only: SetValue on this key is refused with an access error, so a writer
    // has to come through CreateKey.
    LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &handle);
    if (result == ERROR_SUCCESS)
        *key = reinterpret_cast<RegistryKey>(handle);
    return result;
}

long CWin32Registry::QueryValue(RegistryKey key, const std::wstring& name, std::uint32_t* type,
                                std::uint8_t* data, std::uint32_t* size)
{
    // size goes in as the capacity of data and comes out as the value's byte count, also when the
    // buffer was too small (ERROR_MORE_DATA).
    DWORD valueType = type ? *type : 0;
    DWORD valueSize = size ? *size : 0;
    LONG result = RegQueryValueExW(ToHandle(key), name.c_str(), nullptr, &valueType, data,
                                   size ? &valueSize : nullptr);
    if (type)
        *type = valueType;
    if (size)
        *size = valueSize;
    return result;
}

long CWin32Registry::SetValue(RegistryKey key, const std::wstring& name, std::uint32_t type,
                              const std::uint8_t* data, std::uint32_t size)
{
    return RegSetValueExW(ToHandle(key), name.c_str(), 0, type, data, size);
}

void CWin32Registry::CloseKey(RegistryKey key)
{
    RegCloseKey(ToHandle(key));
}

IRegistryBackend& Win32Registry()
{
    static CWin32Registry registry;
    return registry;
}
