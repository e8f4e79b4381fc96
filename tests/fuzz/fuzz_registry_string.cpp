// The settings store's readers on values of any type and content, as another
// program may have left them: a string read never goes past the stored bytes
// and stops at the first NUL, a DWORD read takes at most four bytes, a failed
// read leaves the caller's variable alone, and no key stays open.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/core/MemoryRegistry.h"
#include "kit/core/RegistryStore.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

const std::uint32_t kTypes[] = {REG_TYPE_STRING, REG_TYPE_DWORD, 0, 3, 7, 11};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the stored type; the rest is the value's data.
    const std::uint32_t type = kTypes[data[0] % (sizeof(kTypes) / sizeof(kTypes[0]))];
    const std::vector<std::uint8_t> stored(data + 1, data + size);

    CMemoryRegistry registry;
    const std::wstring keyPath = std::wstring(REGISTRY_COMPANY_KEY) + L"Velmora\\Flipdeck";
    RegistryKey key = 0;
    Check(registry.CreateKey(keyPath, &key) == REG_RESULT_OK);
    Check(registry.SetValue(key, L"Value", type, stored.data(), static_cast<std::uint32_t>(stored.size())) ==
          REG_RESULT_OK);
    registry.CloseKey(key);

    CRegistryStore store(registry);
    store.SetKeyPath(keyPath);

    std::wstring text = L"preset";
    if (store.ReadString(text, L"Value")) {
        // UTF-16LE units up to the first NUL; a lone last byte is not a unit.
        std::wstring expected;
        for (std::size_t i = 0; i + 1 < stored.size(); i += 2) {
            const wchar_t unit = static_cast<wchar_t>(stored[i] | (stored[i + 1] << 8));
            if (unit == 0)
                break;
            expected.push_back(unit);
        }
        Check(text == expected);
    } else {
        // Only an odd size too long for the first probe is refused.
        Check(stored.size() > 2 && stored.size() % 2 == 1);
        Check(text == L"preset");
        Check(store.GetLastErrorText() == L"READ_STRING_FAIL");
    }
    Check(registry.OpenKeyCount() == 0);

    const std::uint32_t preset = 0xAABBCCDD;
    std::uint32_t number = preset;
    const bool read = store.ReadDword(&number, L"Value");
    Check(read == (stored.size() <= 4));
    std::uint32_t expected = preset;
    if (read) {
        for (std::size_t i = 0; i < stored.size(); ++i) {
            expected &= ~(0xFFu << (8 * i));
            expected |= static_cast<std::uint32_t>(stored[i]) << (8 * i);
        }
    }
    Check(number == expected);
    Check(registry.OpenKeyCount() == 0);

    // A missing value or key fails the same quiet way.
    Check(!store.ReadString(text, L"Absent") && !store.ReadDword(&number, L"Absent"));
    store.SetKeyPath(keyPath + L"\\Missing");
    Check(!store.ReadString(text, L"Value") && store.GetLastErrorText() == L"OPEN_FAIL");
    Check(registry.OpenKeyCount() == 0);
    return 0;
}
