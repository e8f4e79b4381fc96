#pragma once
// An in-memory registry with the backend contract, for builds and tests that
// must not touch the real one. Key paths and value names compare without
// regard to letter case, as the platform's do.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/RegistryBackend.h"

class CMemoryRegistry : public IRegistryBackend {
public:
    CMemoryRegistry();
    ~CMemoryRegistry() override;
    CMemoryRegistry(const CMemoryRegistry&) = delete;
    CMemoryRegistry& operator=(const CMemoryRegistry&) = delete;

    long CreateKey(const std::wstring& path, RegistryKey* key) override;
    long OpenKey(const std::wstring& path, RegistryKey* key) override;
    long QueryValue(RegistryKey key, const std::wstring& name, std::uint32_t* type,
                    std::uint8_t* data, std::uint32_t* size) override;
    long SetValue(RegistryKey key, const std::wstring& name, std::uint32_t type,
                  const std::uint8_t* data, std::uint32_t size) override;
    void CloseKey(RegistryKey key) override;

    // Keys still open; a leak shows here.
    std::size_t OpenKeyCount() const { return m_openKeys.size(); }

private:
    struct NoCaseLess {
        bool operator()(const std::wstring& a, const std::wstring& b) const;
    };
    struct Value {
        std::uint32_t type = 0;
        std::vector<std::uint8_t> data;
    };
    struct Node {
        std::map<std::wstring, std::unique_ptr<Node>, NoCaseLess> children;
        std::map<std::wstring, Value, NoCaseLess> values;
    };

    long Walk(const std::wstring& path, bool create, Node** node);
    RegistryKey Remember(Node* node);

    Node m_root;
    std::map<RegistryKey, Node*> m_openKeys;
    RegistryKey m_nextKey = 1;
};
