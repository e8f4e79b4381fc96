/*
 * Keeps the edited list together with one selected index and a flag for unsaved changes. The
 * methods hold m_selection to either NO_SELECTION or a valid index, setting it anew whenever the
 * list changes shape, and Selected relies on that to index without a check. Edits raise m_modified
 * only when they really alter a record or the list; moving the selection does not.
 */
#include "fdoption/core/ExceptionListModel.h"

void ExceptionListModel::Reset(std::vector<ExceptionEntry> entries)
{
    m_entries = std::move(entries);
    m_selection = m_entries.empty() ? NO_SELECTION : 0;
    m_modified = false;
}

void ExceptionListModel::ResetKeepingSelection(std::vector<ExceptionEntry> entries)
{
    // The title is copied because Reset replaces the records Selected points into. hadSelection is
    // kept apart from it, as a selected record may have an empty title. Without a match, the
    // selection Reset made stands.
    const std::wstring selected = Selected() ? Selected()->title : std::wstring();
    const bool hadSelection = Selected() != nullptr;
    Reset(std::move(entries));
    if (!hadSelection)
        return;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].title == selected) {
            m_selection = static_cast<int>(i);
            return;
        }
    }
}

// An index out of range clears the selection instead of leaving the old one.
void ExceptionListModel::Select(int index)
{
    m_selection = (index >= 0 && static_cast<std::size_t>(index) < m_entries.size()) ? index : NO_SELECTION;
}

// The pointer leads into m_entries, so it must not be kept across a call that adds, removes or
// replaces records.
const ExceptionEntry* ExceptionListModel::Selected() const
{
    return m_selection == NO_SELECTION ? nullptr : &m_entries[static_cast<std::size_t>(m_selection)];
}

void ExceptionListModel::AddOrSelect(const std::wstring& title)
{
    const std::wstring fitted = title.substr(0, SWITCHER_TITLE_MAX);
    // Untitled records are exempt from the duplicate search, so several can stand in the list
    // while they are being filled in.
    if (!fitted.empty()) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].title == fitted) {
                m_selection = static_cast<int>(i);
                return;
            }
        }
    }
    ExceptionEntry entry;
    entry.title = fitted;
    m_entries.push_back(entry);
    m_selection = static_cast<int>(m_entries.size() - 1);
    m_modified = true;
}

bool ExceptionListModel::SetSelectedTitle(const std::wstring& title)
{
    if (m_selection == NO_SELECTION)
        return false;
    const std::wstring fitted = title.substr(0, SWITCHER_TITLE_MAX);
    const std::size_t selected = static_cast<std::size_t>(m_selection);
    if (!fitted.empty()) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            // The selected record is skipped so that setting its own title again succeeds. The
            // comparison uses the cut title: two that differ only after 63 units count as the
            // same.
            if (i != selected && m_entries[i].title == fitted)
                return false;
        }
    }
    std::wstring& current = m_entries[selected].title;
    if (current != fitted) {
        current = fitted;
        m_modified = true;
    }
    return true;
}

void ExceptionListModel::SetSelectedFlags(bool hide, bool minimise, bool keep)
{
    if (m_selection == NO_SELECTION)
        return;
    ExceptionEntry& entry = m_entries[static_cast<std::size_t>(m_selection)];
    if (entry.hide != hide || entry.minimise != minimise || entry.keep != keep) {
        entry.hide = hide;
        entry.minimise = minimise;
        entry.keep = keep;
        m_modified = true;
    }
}

void ExceptionListModel::RemoveSelected()
{
    if (m_selection == NO_SELECTION)
        return;
    m_entries.erase(m_entries.begin() + m_selection);
    m_modified = true;
    // Removing index 2 of three records leaves two and selects 1; removing the only record gives 0
    // - 1 = -1, which is NO_SELECTION.
    if (static_cast<std::size_t>(m_selection) >= m_entries.size())
        m_selection = static_cast<int>(m_entries.size()) - 1;
}

// The untitled records stay in the model, so the result can be shorter than Count().
std::vector<ExceptionEntry> ExceptionListModel::EntriesToSave() const
{
    std::vector<ExceptionEntry> entries;
    for (const ExceptionEntry& entry : m_entries) {
        if (!entry.title.empty())
            entries.push_back(entry);
    }
    return entries;
}

std::wstring ExceptionLineText(const ExceptionEntry& entry)
{
    std::wstring line = L"[";
    line += entry.hide ? L'H' : L'-';
    line += L' ';
    line += entry.minimise ? L'M' : L'-';
    line += L' ';
    line += entry.keep ? L'K' : L'-';
    line += L"]  ";
    line += entry.title.empty() ? L"(no title)" : entry.title;
    return line;
}
