#pragma once
// The suite's settings under HKEY_CURRENT_USER, read, written and locked from
// outside the programs.
#include <windows.h>

#include <string>
#include <vector>

#include "base/win32/Handles.h"

namespace e2e {

// The task switcher's key, shared with Tapwatch and FD Option.
constexpr const wchar_t* FLIPDECK_KEY = L"Software\\ZANDREL\\Velmora\\Flipdeck";

// Removes HKEY_CURRENT_USER\Software\ZANDREL so every test starts from defaults.
void ResetSuiteRegistry();
bool ReadRegistryDword(const wchar_t* subKey, const wchar_t* name, DWORD* value);
bool ReadRegistryString(const wchar_t* subKey, const wchar_t* name, std::wstring* value);
bool WriteRegistryDword(const wchar_t* subKey, const wchar_t* name, DWORD value);
bool WriteRegistryString(const wchar_t* subKey, const wchar_t* name, const std::wstring& value);

// Makes a key (created when missing) readable by everyone and writable by
// nobody for the lifetime of the object; its own access list comes back at
// the end, through a handle opened before the change.
class ReadOnlyRegistryKey {
public:
    explicit ReadOnlyRegistryKey(const wchar_t* subKey);
    ~ReadOnlyRegistryKey();
    ReadOnlyRegistryKey(const ReadOnlyRegistryKey&) = delete;
    ReadOnlyRegistryKey& operator=(const ReadOnlyRegistryKey&) = delete;
    bool Applied() const { return m_applied; }

private:
    RegKey m_key;
    std::vector<BYTE> m_savedDescriptor;
    bool m_applied = false;
};

}  // namespace e2e
