/*
 * Splits the command line into words at blanks outside quotes and compares each with the stop
 * switch until one matches.
 */
#include "tapwatch/core/CommandLine.h"

#include <cwctype>
#include <string>

namespace {
bool SameIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    }
    return true;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
} // namespace

bool IsStopRequest(std::wstring_view commandLine)
{
    std::size_t i = 0;
    while (i < commandLine.size()) {
        while (i < commandLine.size() && IsBlank(commandLine[i]))
            ++i;
        std::wstring word;
        bool quoted = false;
        // A quote is dropped and only toggles whether blanks end the word: "-stop" in quotes
        // matches, while "x -stop" in quotes is one word and does not. An unclosed quote runs to
        // the end.
        for (; i < commandLine.size() && (quoted || !IsBlank(commandLine[i])); ++i) {
            if (commandLine[i] == L'"')
                quoted = !quoted;
            else
                word += commandLine[i];
        }
        // Trailing blanks yield an empty word, which fails on length.
        if (SameIgnoringCase(word, STOP_SWITCH))
            return true;
    }
    return false;
}
