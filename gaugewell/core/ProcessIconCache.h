#pragma once
// The icons of the listed processes: each looked up once per process (its id
// and creation time, so a new process under a reused id gets its own), and let
// go as soon as the process has left the list. Icon is an owner that frees
// its icon when destroyed; an empty one stands for "no icon".
#include <functional>
#include <unordered_map>

#include "gaugewell/core/ProcessRecord.h"

template <typename Icon>
class ProcessIconCache {
public:
    using Loader = std::function<Icon(const ProcessRecord&)>;

    // The icon of a row's process, loaded on first use; null for the idle row.
    // A process the loader found no icon for is not asked about again.
    const Icon* Get(const ProcessRecord& record, const Loader& load)
    {
        if (record.processId == 0)
            return nullptr;
        const ProcessKey key = KeyOf(record);
        auto found = m_icons.find(key);
        if (found == m_icons.end())
            found = m_icons.emplace(key, load(record)).first;
        return &found->second;
    }

    // Frees the icons of processes for which listed answers false.
    void Prune(const std::function<bool(const ProcessKey&)>& listed)
    {
        for (auto it = m_icons.begin(); it != m_icons.end();) {
            if (listed(it->first))
                ++it;
            else
                it = m_icons.erase(it);
        }
    }

    std::size_t Size() const { return m_icons.size(); }

private:
    std::unordered_map<ProcessKey, Icon, ProcessKeyHash> m_icons;
};
