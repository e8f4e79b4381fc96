#pragma once
// The settings store's backend on Win32: the real registry below HKEY_CURRENT_USER.
#include "kit/core/RegistryBackend.h"

class CWin32Registry : public IRegistryBackend {
public:
    long CreateKey(const std::wstring& path, RegistryKey* key) override;
    long OpenKey(const std::wstring& path, RegistryKey* key) override;
    long QueryValue(RegistryKey key, const std::wstring& name, std::uint32_t* type,
                    std::uint8_t* data, std::uint32_t* size) override;
    long SetValue(RegistryKey key, const std::wstring& name, std::uint32_t type,
                  const std::uint8_t* data, std::uint32_t size) override;
    void CloseKey(RegistryKey key) override;
};

// The program's one instance, usable during static initialisation.
IRegistryBackend& Win32Registry();
