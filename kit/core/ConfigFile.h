#pragma once
// Reader of the ".inf" configuration files: lines of "key = value" in the
// ANSI code page, loaded once and looked up with a cursor, so that lookups in
// file order cost one line each and repeated keys come back in turn.
#include <string>
#include <vector>

#include "kit/core/AnsiCodePage.h"
#include "kit/core/SystemInfo.h"

// The line table's capacity; further lines of a file are not kept.
constexpr int CONFIG_MAX_LINES = 2048;

// Removes space, tab, CR, LF, VT and FF at both ends.
std::wstring TrimWhiteSpace(const std::wstring& text);

class CConfigFile {
public:
    // Also computes the device profile (screen scale, high-resolution flag,
    // device type) from the system.
    CConfigFile(const ISystemInfo& system, const IAnsiCodePage& codePage);
    virtual ~CConfigFile();
    CConfigFile(const CConfigFile&) = delete;
    CConfigFile& operator=(const CConfigFile&) = delete;

    // The file Open loads; a derived class binds it to its own file.
    void SetPath(const std::wstring& path) { m_path = path; }
    const std::wstring& GetPath() const { return m_path; }

    // Loads the file's complete lines. A missing file is created empty and
    // counts as opened; false only when it cannot be created either.
    bool Open();
    // The value of the next entry with this key, searching from the cursor and
    // wrapping around once; "" when none matches or the object is not opened.
    std::wstring GetValue(const std::wstring& key);
    const std::wstring& GetLastErrorText() const { return m_lastError; }

    bool IsOpened() const { return m_opened; }
    const std::vector<std::string>& GetLines() const { return m_lines; }
    int GetCursor() const { return m_cursor; }

protected:
    const ISystemInfo& m_system;
    const IAnsiCodePage& m_codePage;

private:
    bool m_opened = false;
    // Each kept line with its line feed, at most LINE_PIECE_MAX bytes.
    std::vector<std::string> m_lines;
    int m_cursor = 0;
    std::wstring m_lastError;
    std::wstring m_path;
};
