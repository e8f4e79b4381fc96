/*
 * Reads, writes and clears values under HKEY_CURRENT_USER, and can block writing to one key for a
 * while. The write functions and ReadOnlyRegistryKey go through CreateKey, which makes a missing
 * key, while the read functions leave the registry as it is. ReadOnlyRegistryKey saves the key's
 * access list before replacing it, and its destructor puts the saved one back.
 */
#include "Registry.h"

#include <sddl.h>

namespace e2e {

namespace {

const wchar_t SUITE_ROOT_KEY[] = L"Software\\ZANDREL";

RegKey CreateKey(const wchar_t* subKey, REGSAM access)
{
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, subKey, 0, nullptr, 0, access, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return RegKey();
    return RegKey(key);
}

}  // namespace

void ResetSuiteRegistry()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, SUITE_ROOT_KEY);
}

bool ReadRegistryDword(const wchar_t* subKey, const wchar_t* name, DWORD* value)
{
    DWORD size = sizeof(DWORD);
    // The type filter makes a value of another type fail just as a missing one does.
    return ::RegGetValueW(HKEY_CURRENT_USER, subKey, name, RRF_RT_REG_DWORD, nullptr, value, &size) == ERROR_SUCCESS;
}

bool ReadRegistryString(const wchar_t* subKey, const wchar_t* name, std::wstring* value)
{
    // Room for 1023 characters and the terminator; a longer value returns false and leaves *value
    // unchanged.
    wchar_t buffer[1024];
    DWORD size = sizeof(buffer);
    if (::RegGetValueW(HKEY_CURRENT_USER, subKey, name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return false;
    *value = buffer;
    return true;
}

bool WriteRegistryDword(const wchar_t* subKey, const wchar_t* name, DWORD value)
{
    const RegKey key = CreateKey(subKey, KEY_SET_VALUE);
    return key && ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
                      ERROR_SUCCESS;
}

ReadOnlyRegistryKey::ReadOnlyRegistryKey(const wchar_t* subKey)
{
    // Windows checks access when a key is opened, so a program already holding this key open for
    // writing can still write to it. Create this object before such a program opens the key.
    m_key = CreateKey(subKey, KEY_ALL_ACCESS | WRITE_DAC | READ_CONTROL);
    if (!m_key)
        return;
    // The first call has no buffer and only reports the size needed for the saved list.
    DWORD size = 0;
    ::RegGetKeySecurity(m_key, DACL_SECURITY_INFORMATION, nullptr, &size);
    m_savedDescriptor.resize(size);
    if (size == 0 || ::RegGetKeySecurity(m_key, DACL_SECURITY_INFORMATION, m_savedDescriptor.data(), &size) !=
                         ERROR_SUCCESS)
        return;
    PSECURITY_DESCRIPTOR readOnly = nullptr;
    // A protected list with one entry: everyone may read the key.
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)", SDDL_REVISION_1, &readOnly,
                                                                 nullptr))
        return;
    // Stays false after any earlier return, so the destructor restores only a list that was really
    // replaced.
    m_applied = ::RegSetKeySecurity(m_key, DACL_SECURITY_INFORMATION, readOnly) == ERROR_SUCCESS;
    ::LocalFree(readOnly);
}

ReadOnlyRegistryKey::~ReadOnlyRegistryKey()
{
    if (m_applied)
        ::RegSetKeySecurity(m_key, DACL_SECURITY_INFORMATION, m_savedDescriptor.data());
}

bool WriteRegistryString(const wchar_t* subKey, const wchar_t* name, const std::wstring& value)
{
    const RegKey key = CreateKey(subKey, KEY_SET_VALUE);
    // The byte count includes the terminator: "ab" is stored as 3 characters, 6 bytes.
    return key && ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace e2e
