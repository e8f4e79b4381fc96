/*
 * Strings and DWORDs go to and from one registry key through an IRegistryBackend. Each operation
 * opens or creates the key at m_keyPath, hands it to a ScopedKey and makes its value access while
 * that guard lives. EncodeString and DecodeString convert text as two bytes per character, low
 * byte first, whatever the width of wchar_t. A failed step sets m_lastError and returns false; a
 * success does not reset the text, so it describes the latest call only right after a false
 * return.
 */
#include "kit/core/RegistryStore.h"

#include <cstring>
#include <vector>

namespace {

// Closes the key on every path out of an operation.
class ScopedKey {
public:
    // Build the guard only after a create or open succeeded: the destructor closes m_key without
    // checking it.
    ScopedKey(IRegistryBackend& backend, RegistryKey key) : m_backend(backend), m_key(key) {}
    ~ScopedKey() { m_backend.CloseKey(m_key); }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;

private:
    IRegistryBackend& m_backend;
    RegistryKey m_key;
};

// UTF-16LE text up to its first NUL, never past the bytes the query delivered:
// another program may have stored the string without its terminator.
std::wstring DecodeString(const std::vector<std::uint8_t>& buffer, std::uint32_t size)
{
    std::size_t bytes = size < buffer.size() ? size : buffer.size();
    std::wstring text;
    // Needs a whole pair, so an odd last byte is dropped: 5 bytes give at most two characters.
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        wchar_t c = static_cast<wchar_t>(buffer[i] | (buffer[i + 1] << 8));
        if (c == 0)
            break;
        text.push_back(c);
    }
    return text;
}

std::vector<std::uint8_t> EncodeString(const std::wstring& value)
{
    std::vector<std::uint8_t> bytes;
    // Two bytes per character plus two for the terminator: "ab" becomes 61 00 62 00 00 00, and an
    // empty string still gives two bytes.
    bytes.reserve((value.size() + 1) * 2);
    for (wchar_t c : value) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

} // namespace

CRegistryStore::CRegistryStore(IRegistryBackend& backend)
    : m_backend(backend), m_keyPath(REGISTRY_COMPANY_KEY), m_lastError(L"No Error")
{
}

CRegistryStore::~CRegistryStore() = default;

bool CRegistryStore::WriteString(const std::wstring& value, const std::wstring& name)
{
    RegistryKey key = 0;
    if (m_backend.CreateKey(m_keyPath, &key) != REG_RESULT_OK) {
        m_lastError = L"CREATE_FAIL";
        return false;
    }
    ScopedKey guard(m_backend, key);
    std::vector<std::uint8_t> bytes = EncodeString(value);
    // The size counts bytes and includes the terminator.
    if (m_backend.SetValue(key, name, REG_TYPE_STRING, bytes.data(),
                           static_cast<std::uint32_t>(bytes.size())) != REG_RESULT_OK) {
        m_lastError = L"WRITE_FAIL";
        return false;
    }
    return true;
}

bool CRegistryStore::WriteDword(std::uint32_t value, const std::wstring& name)
{
    RegistryKey key = 0;
    if (m_backend.CreateKey(m_keyPath, &key) != REG_RESULT_OK) {
        m_lastError = L"CREATE_FAIL";
        return false;
    }
    ScopedKey guard(m_backend, key);
    // Low byte first, the order ReadDword puts together again: 0x01020304 is stored as 04 03 02
    // 01.
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
        static_cast<std::uint8_t>((value >> 16) & 0xFF), static_cast<std::uint8_t>(value >> 24)};
    if (m_backend.SetValue(key, name, REG_TYPE_DWORD, bytes, 4) != REG_RESULT_OK) {
        m_lastError = L"WRITE_DWORD_FAIL";
        return false;
    }
    return true;
}

bool CRegistryStore::ReadDword(std::uint32_t* value, const std::wstring& name)
{
    RegistryKey key = 0;
    if (m_backend.OpenKey(m_keyPath, &key) != REG_RESULT_OK) {
        m_lastError = L"OPEN_FAIL";
        return false;
    }
    ScopedKey guard(m_backend, key);
    // The stored type is not checked: any data of at most 4 bytes lands over
    // the caller's preset, byte for byte, and shorter data keeps the upper bytes.
    std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(*value & 0xFF), static_cast<std::uint8_t>((*value >> 8) & 0xFF),
        static_cast<std::uint8_t>((*value >> 16) & 0xFF), static_cast<std::uint8_t>(*value >> 24)};
    std::uint32_t type = REG_TYPE_DWORD;
    // Goes in as the room in bytes. A longer stored value gives REG_RESULT_MORE_DATA, which counts
    // as a failure here.
    std::uint32_t size = 4;
    // The query writes into the local bytes, so a failure leaves *value as the caller preset it.
    if (m_backend.QueryValue(key, name, &type, bytes, &size) != REG_RESULT_OK) {
        m_lastError = L"READ_DWORD_FAIL";
        return false;
    }
    *value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
             (static_cast<std::uint32_t>(bytes[2]) << 16) |
             (static_cast<std::uint32_t>(bytes[3]) << 24);
    return true;
}

bool CRegistryStore::ReadString(std::wstring& value, const std::wstring& name)
{
    // Probe with room for a lone terminator; only longer strings need a second query.
    std::vector<std::uint8_t> buffer(2, 0);
    std::uint32_t size = 2;
    std::uint32_t type = REG_TYPE_STRING;

    RegistryKey key = 0;
    if (m_backend.OpenKey(m_keyPath, &key) != REG_RESULT_OK) {
        m_lastError = L"OPEN_FAIL";
        return false;
    }
    ScopedKey guard(m_backend, key);
    long result = m_backend.QueryValue(key, name, &type, buffer.data(), &size);
    // size now holds the bytes needed: "abc" with its terminator reports 8, and the second query
    // gets a zeroed buffer of 8. There is no third try; a value that grew in between ends as
    // READ_STRING_FAIL.
    if (result == REG_RESULT_MORE_DATA) {
        buffer.assign(size & ~std::uint32_t{1}, 0);
        size = static_cast<std::uint32_t>(buffer.size());
        result = m_backend.QueryValue(key, name, &type, buffer.data(), &size);
    }
    if (result != REG_RESULT_OK) {
        m_lastError = L"READ_STRING_FAIL";
        return false;
    }
    // Assigned only after a successful query, which keeps the caller's string intact on failure.
    value = DecodeString(buffer, size);
    return true;
}
