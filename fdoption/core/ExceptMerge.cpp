#include "fdoption/core/ExceptMerge.h"

#include <set>
#include <string>

namespace {

// The task switcher heeds only the first record of a title, so records are told apart by that one.
const ExceptionEntry* FirstWithTitle(const std::vector<ExceptionEntry>& entries, const std::wstring& title)
{
    for (const ExceptionEntry& entry : entries) {
        if (entry.title == title)
            return &entry;
    }
    return nullptr;
}

std::vector<ExceptionEntry>::iterator FirstWithTitle(std::vector<ExceptionEntry>& entries, const std::wstring& title)
{
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->title == title)
            return it;
    }
    return entries.end();
}

}  // namespace

std::vector<ExceptionEntry> MergeExceptLists(const std::vector<ExceptionEntry>& base,
                                             const std::vector<ExceptionEntry>& mine,
                                             const std::vector<ExceptionEntry>& theirs)
{
    std::vector<ExceptionEntry> merged = theirs;
    std::set<std::wstring> seen;

    // My removals (and the old titles of renames) hold where the other side left the record alone.
    for (const ExceptionEntry& old : base) {
        if (!seen.insert(old.title).second || FirstWithTitle(mine, old.title))
            continue;
        const auto it = FirstWithTitle(merged, old.title);
        if (it != merged.end() && *it == old)
            merged.erase(it);
    }

    seen.clear();
    for (const ExceptionEntry& entry : mine) {
        if (!seen.insert(entry.title).second)
            continue;
        const ExceptionEntry* old = FirstWithTitle(base, entry.title);
        if (old && *old == entry)
            continue;  // not mine to decide: the other side's version, or its removal, stands
        const auto it = FirstWithTitle(merged, entry.title);
        if (it != merged.end())
            *it = entry;
        else
            merged.push_back(entry);
    }
    return merged;
}
