#pragma once
// The five registry operations the settings store needs, with the platform's
// contract: keys are backslash-separated paths below the per-user root, a
// create also makes missing parents, and a query into a buffer that is too
// small reports the size it needs.
#include <cstdint>
#include <string>

// Value types and result codes, with the platform's values.
constexpr std::uint32_t REG_TYPE_STRING = 1;
constexpr std::uint32_t REG_TYPE_DWORD = 4;
constexpr long REG_RESULT_OK = 0;
constexpr long REG_RESULT_NOT_FOUND = 2;
constexpr long REG_RESULT_INVALID_PARAMETER = 87;
constexpr long REG_RESULT_MORE_DATA = 234;

using RegistryKey = std::uintptr_t;

class IRegistryBackend {
public:
    virtual ~IRegistryBackend() = default;
    // Opens the key at path, creating it and its missing parents.
    virtual long CreateKey(const std::wstring& path, RegistryKey* key) = 0;
    // Opens an existing key.
    virtual long OpenKey(const std::wstring& path, RegistryKey* key) = 0;
    // As RegQueryValueExW: copies the data when *size is large enough, and in
    // every case of a found value sets *type and *size to the stored ones;
    // REG_RESULT_MORE_DATA when the buffer was too small.
    virtual long QueryValue(RegistryKey key, const std::wstring& name, std::uint32_t* type,
                            std::uint8_t* data, std::uint32_t* size) = 0;
    virtual long SetValue(RegistryKey key, const std::wstring& name, std::uint32_t type,
                          const std::uint8_t* data, std::uint32_t size) = 0;
    virtual void CloseKey(RegistryKey key) = 0;
};
