/*
 * Keeps a registry-like tree of keys and values in memory. CreateKey and OpenKey resolve a path
 * from the root through Walk and hand out a number for the node found; QueryValue and SetValue
 * turn that number back into the node until CloseKey forgets it. The table of open keys holds
 * plain pointers, while the nodes belong to their parents in the tree, so code that removes nodes
 * would have to drop their open keys as well.
 */
#include "kit/core/MemoryRegistry.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

CMemoryRegistry::CMemoryRegistry() = default;
CMemoryRegistry::~CMemoryRegistry() = default;

bool CMemoryRegistry::NoCaseLess::operator()(const std::wstring& a, const std::wstring& b) const
{
    // Both sides are folded to upper case, so names differing only in case compare as equivalent.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](wchar_t x, wchar_t y) {
                                            return std::towupper(x) < std::towupper(y);
                                        });
}

// One trailing backslash is tolerated; a leading one or an empty name inside
// the path is refused, as the platform refuses it.
long CMemoryRegistry::Walk(const std::wstring& path, bool create, Node** node)
{
    // An empty path skips the loop and yields the root itself.
    Node* current = &m_root;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos)
            end = path.size();
        // In "A\\B" the second search starts on a backslash, so end equals start. With create set,
        // "A" has been added by then and stays.
        if (end == start)
            return REG_RESULT_INVALID_PARAMETER;
        std::wstring name = path.substr(start, end - start);
        auto found = current->children.find(name);
        if (found == current->children.end()) {
            if (!create)
                return REG_RESULT_NOT_FOUND;
            found = current->children.emplace(name, std::make_unique<Node>()).first;
        }
        current = found->second.get();
        // For "A\" start becomes 2, the path's size, and the loop ends; this is how the trailing
        // backslash is accepted.
        start = end + 1;
    }
    *node = current;
    return REG_RESULT_OK;
}

RegistryKey CMemoryRegistry::Remember(Node* node)
{
    // Each open gets a new number, even for the same node, so closing one key leaves the others
    // usable.
    RegistryKey key = m_nextKey++;
    m_openKeys[key] = node;
    return key;
}

long CMemoryRegistry::CreateKey(const std::wstring& path, RegistryKey* key)
{
    Node* node = nullptr;
    long result = Walk(path, true, &node);
    if (result == REG_RESULT_OK)
        *key = Remember(node);
    return result;
}

long CMemoryRegistry::OpenKey(const std::wstring& path, RegistryKey* key)
{
    Node* node = nullptr;
    long result = Walk(path, false, &node);
    if (result == REG_RESULT_OK)
        *key = Remember(node);
    return result;
}

long CMemoryRegistry::QueryValue(RegistryKey key, const std::wstring& name, std::uint32_t* type,
                                 std::uint8_t* data, std::uint32_t* size)
{
    auto open = m_openKeys.find(key);
    if (open == m_openKeys.end())
        return REG_RESULT_INVALID_PARAMETER;
    auto found = open->second->values.find(name);
    if (found == open->second->values.end())
        return REG_RESULT_NOT_FOUND;
    const Value& value = found->second;
    const auto needed = static_cast<std::uint32_t>(value.data.size());
    if (type)
        *type = value.type;
    long result = REG_RESULT_OK;
    // A null data pointer asks only for type and size and succeeds. If an 8-byte value meets a
    // 4-byte buffer, nothing is copied and the result is REG_RESULT_MORE_DATA.
    if (data) {
        if (!size || *size < needed)
            result = REG_RESULT_MORE_DATA;
        else if (needed > 0)
            std::memcpy(data, value.data.data(), needed);
    }
    // Written after the comparison above, which needs the caller's capacity, and also when the
    // buffer was too small, so the caller learns how much to provide.
    if (size)
        *size = needed;
    return result;
}

long CMemoryRegistry::SetValue(RegistryKey key, const std::wstring& name, std::uint32_t type,
                               const std::uint8_t* data, std::uint32_t size)
{
    auto open = m_openKeys.find(key);
    // Null data is accepted with size 0 and stores an empty value.
    if (open == m_openKeys.end() || (!data && size > 0))
        return REG_RESULT_INVALID_PARAMETER;
    // Adds the value if the name is new; otherwise its type and data are replaced.
    Value& value = open->second->values[name];
    value.type = type;
    value.data.assign(data, data + size);
    return REG_RESULT_OK;
}

void CMemoryRegistry::CloseKey(RegistryKey key)
{
    // Only the number is forgotten: the node and its values stay in the tree, and an unknown key
    // is ignored.
    m_openKeys.erase(key);
}
