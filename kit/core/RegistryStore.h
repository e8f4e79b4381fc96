#pragma once
// String and DWORD values of one key below the per-user registry root. Every
// value operation opens the key, does one access and closes it again; failures
// leave a last-error text behind and the caller's variable untouched.
#include <cstdint>
#include <string>

#include "kit/core/RegistryBackend.h"

// Every program's settings live below this key; a program sets its own
// sub-key, e.g. REGISTRY_COMPANY_KEY + "Velmora\Flipdeck".
constexpr wchar_t REGISTRY_COMPANY_KEY[] = L"Software\\ZANDREL\\";

class CRegistryStore {
public:
    explicit CRegistryStore(IRegistryBackend& backend);
    virtual ~CRegistryStore();
    CRegistryStore(const CRegistryStore&) = delete;
    CRegistryStore& operator=(const CRegistryStore&) = delete;

    // The path relative to the per-user root, e.g. "Software\ZANDREL\Velmora\Flipdeck".
    void SetKeyPath(const std::wstring& path) { m_keyPath = path; }
    const std::wstring& GetKeyPath() const { return m_keyPath; }

    bool ReadString(std::wstring& value, const std::wstring& name);
    // Data first, then the value's name.
    bool WriteString(const std::wstring& value, const std::wstring& name);
    bool ReadDword(std::uint32_t* value, const std::wstring& name);
    bool WriteDword(std::uint32_t value, const std::wstring& name);

    // The most recent failure; "No Error" until one happens.
    const std::wstring& GetLastErrorText() const { return m_lastError; }

private:
    IRegistryBackend& m_backend;
    std::wstring m_keyPath;
    std::wstring m_lastError;
};
