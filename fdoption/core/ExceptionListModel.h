#pragma once
// The exception list as the options dialog edits it: one selected record at a
// time, whose title and flags the editor fields change in place.
#include <cstddef>
#include <string>
#include <vector>

#include "fdoption/core/ExceptFile.h"

// The task switcher reads window titles with room for 64 units, so a record
// title longer than this can never match a window.
constexpr std::size_t SWITCHER_TITLE_MAX = 63;

class ExceptionListModel {
public:
    static constexpr int NO_SELECTION = -1;

    void Reset(std::vector<ExceptionEntry> entries);
    // Reset, keeping the selection on the record of the same title where there is one.
    void ResetKeepingSelection(std::vector<ExceptionEntry> entries);
    const std::vector<ExceptionEntry>& Entries() const { return m_entries; }
    std::size_t Count() const { return m_entries.size(); }

    int Selection() const { return m_selection; }
    void Select(int index);
    const ExceptionEntry* Selected() const;

    // Appends a record with this title and selects it. When a record with the
    // title exists, that one is selected instead: the task switcher only heeds
    // the first record of a title, so a second one would change nothing.
    // Titles are cut to SWITCHER_TITLE_MAX characters, as here below.
    void AddOrSelect(const std::wstring& title);
    // False, and nothing changes, when another record has the title already:
    // a rename may not make the shadowed copy that AddOrSelect refuses.
    bool SetSelectedTitle(const std::wstring& title);
    void SetSelectedFlags(bool hide, bool minimise, bool keep);
    // The next record, or the one before when the last was removed, becomes selected.
    void RemoveSelected();

    bool Modified() const { return m_modified; }
    void MarkSaved() { m_modified = false; }
    // The list differs from the file although no edit of this model made it so.
    void MarkModified() { m_modified = true; }

    // What a save writes: records without a title match no task and are left out.
    std::vector<ExceptionEntry> EntriesToSave() const;

private:
    std::vector<ExceptionEntry> m_entries;
    int m_selection = NO_SELECTION;
    bool m_modified = false;
};

// One line of the list: the flags in a fixed-width column, then the title,
// e.g. "[H - K]  Notes".
std::wstring ExceptionLineText(const ExceptionEntry& entry);
