/*
 * Maps the command line to a start action and copies the first word of one shortcut file into
 * another. The copy reads a bounded piece of the source, cuts it at a NUL and extracts the word.
 */
#include "flipdeck/core/Startup.h"

#include <fstream>

namespace {

// Compares characters directly, so the locale plays no part and bytes above 127 belong to words.
bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A shortcut is one short line; more than this is never needed for its first word.
constexpr std::size_t SHORTCUT_READ_LIMIT = 4096;

}  // namespace

StartAction ParseStartAction(const std::wstring& arguments)
{
    if (arguments == L"-c")
        return StartAction::CloseForeground;
    if (arguments == L"-m")
        return StartAction::MinimizeForeground;
    return StartAction::OpenWindow;
}

std::string FirstWord(const std::string& text, std::size_t maxChars)
{
    std::size_t start = 0;
    while (start < text.size() && IsWhiteSpace(text[start]))
        ++start;
    std::size_t end = start;
    while (end < text.size() && end - start < maxChars && !IsWhiteSpace(text[end]))
        ++end;
    return text.substr(start, end - start);
}

bool CopyShortcutFirstWord(const std::filesystem::path& source, const std::filesystem::path& target)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    std::string text(SHORTCUT_READ_LIMIT, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the limit puts the stream in a failed state, so the byte count decides,
    // not the stream.
    text.resize(static_cast<std::size_t>(in.gcount()));
    // Reading stops at an embedded NUL, as a C string of the text would.
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    const std::string word = FirstWord(text, SHORTCUT_WORD_CHARS);
    if (word.empty())
        return false;
    // Opening empties the target, so it waits until a word is known to exist.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(word.data(), static_cast<std::streamsize>(word.size()));
    // Flushing brings a failed buffered write into the result.
    return static_cast<bool>(out.flush());
}
