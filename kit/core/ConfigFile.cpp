/*
 * Keeps a configuration file as raw byte lines and decodes one only when a lookup visits it. Open
 * replaces the line table and resets the cursor, so it has to run before GetValue can find
 * anything. Each hit moves the cursor past the line found, which makes a lookup depend on the ones
 * before it.
 */
#include "kit/core/ConfigFile.h"

#include "kit/core/DeviceProfile.h"
#include "kit/core/KitFile.h"

namespace {

bool IsWhiteSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}

} // namespace

std::wstring TrimWhiteSpace(const std::wstring& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

CConfigFile::CConfigFile(const ISystemInfo& system, const IAnsiCodePage& codePage)
    : m_system(system), m_codePage(codePage), m_lastError(L"No error occur")
{
    ComputeScreenScale(system);
    DetectDeviceType(system);
}

CConfigFile::~CConfigFile() = default;

bool CConfigFile::Open()
{
    m_lines.clear();
    m_cursor = 0;

    CFileHandle file = OpenKitFile(m_path, FileAccess::Read);
    if (!file) {
        m_lastError = L"Config file not found. Please check.";
        // Leave an empty file behind for the user to fill in.
        CFileHandle created = OpenKitFile(m_path, FileAccess::Write);
        if (!created)
            return false;
        m_opened = true;
        return true;
    }

    // Only pieces that end a line are kept: a last line without its line end
    // and every leading piece of an over-long line are dropped.
    std::string piece;
    // The table's size is tested first, so a full table reads nothing more. A 300-byte line
    // arrives as 255 bytes without a line feed, which are dropped, and 45 bytes with one, which
    // are kept as a line of their own.
    while (static_cast<int>(m_lines.size()) < CONFIG_MAX_LINES &&
           ReadLinePiece(file.Get(), LineMode::Text, piece)) {
        if (piece.find('\n') != std::string::npos)
            m_lines.push_back(piece);
    }
    m_opened = true;
    return true;
}

std::wstring CConfigFile::GetValue(const std::wstring& key)
{
    if (!m_opened) {
        m_lastError = L"Please call Open function";
        return std::wstring();
    }
    const int count = static_cast<int>(m_lines.size());
    for (int step = 0; step < count; ++step) {
        // After a hit on the last line m_cursor equals count, and the modulo brings it back to 0.
        // With 3 lines and the cursor at 2, the order is 2, 0, 1.
        const int index = (m_cursor + step) % count;
        const std::wstring line = m_codePage.ToWide(m_lines[index]);
        const std::size_t equals = line.find(L'=');
        if (equals == std::wstring::npos || equals == 0)
            continue;
        if (TrimWhiteSpace(line.substr(0, equals)) != key)
            continue;
        m_cursor = index + 1;
        // Only the first equals sign splits the line, so "a = b=c" yields "b=c".
        return TrimWhiteSpace(line.substr(equals + 1));
    }
    return std::wstring();
}
