/*
 * Checks the command-line switches and the copying of a shortcut's first word into a second
 * shortcut file. The parsing tests are plain tables of input and result. The file tests use a
 * fresh folder and look at both the returned success and what is on disk afterwards, since a
 * failed copy must leave the target as it was.
 */
#include "flipdeck/core/Startup.h"

#include "ExceptionFixture.h"

#include <fstream>
#include <iterator>

#include <cwchar>

#include <gtest/gtest.h>

namespace {

TEST(Startup, OnlyTheExactSwitchesAreSwitches)
{
    struct Case {
        const wchar_t* arguments;
        StartAction expected;
    };
    // The whole argument string is compared, with no trimming or case folding. A stray space or a
    // second switch therefore opens the window instead.
    const Case cases[] = {
        {L"-c", StartAction::CloseForeground},
        {L"-m", StartAction::MinimizeForeground},
        {L"", StartAction::OpenWindow},
        {L"-c ", StartAction::OpenWindow},
        {L" -c", StartAction::OpenWindow},
        {L"-C", StartAction::OpenWindow},
        {L"/c", StartAction::OpenWindow},
        {L"-c -m", StartAction::OpenWindow},
        {L"-cm", StartAction::OpenWindow},
        {L"anything", StartAction::OpenWindow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseStartAction(c.arguments), c.expected) << std::string(c.arguments, c.arguments + wcslen(c.arguments));
}

TEST(Startup, FirstWordOfAShortcut)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    // Leading blanks are skipped and the word ends at the next space or line break. Quotes stay
    // part of the word, and 300 letters are cut to SHORTCUT_WORD_CHARS.
    const Case cases[] = {
        {"22#\"\\Windows\\notes.exe\"", "22#\"\\Windows\\notes.exe\""},
        {"18#\\Windows\\notes.exe -x\r\n", "18#\\Windows\\notes.exe"},
        {"  \tword rest", "word"},
        {"", ""},
        {" \r\n", ""},
        {std::string(300, 'a'), std::string(SHORTCUT_WORD_CHARS, 'a')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstWord(c.text, SHORTCUT_WORD_CHARS), c.expected) << c.text;
}

std::string ReadAll(const std::filesystem::path& file)
{
    // Binary mode keeps "\r\n" unchanged for comparison. A missing file reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Startup, RecordShortcutFollowsTheNotesShortcut)
{
    const std::filesystem::path folder = TestFolder();
    const std::filesystem::path notes = folder / "Notes.lnk";
    const std::filesystem::path record = folder / "Record.lnk";
    // Existing content makes it visible whether a failed copy touched the target.
    WriteFile(record, "old content\r\n");

    // Notes.lnk does not exist yet.
    EXPECT_FALSE(CopyShortcutFirstWord(notes, record));
    EXPECT_EQ(ReadAll(record), "old content\r\n");

    // Blanks alone contain no word, which counts as a failure just like a missing source.
    WriteFile(notes, "  \r\n");
    EXPECT_FALSE(CopyShortcutFirstWord(notes, record));
    EXPECT_EQ(ReadAll(record), "old content\r\n");

    WriteFile(notes, "23#\"\\Windows\\notes.exe\" -new\r\n");
    EXPECT_TRUE(CopyShortcutFirstWord(notes, record));
    // The argument and the line break are gone, and nothing of the longer-lived old content
    // remains.
    EXPECT_EQ(ReadAll(record), "23#\"\\Windows\\notes.exe\"");
}

TEST(Startup, RecordShortcutNeverMakesFolders)
{
    const std::filesystem::path folder = TestFolder();
    // The source is valid, so the missing AppButtons folder is the only reason for the copy to
    // fail.
    WriteFile(folder / "Notes.lnk", "23#notes.exe");
    EXPECT_FALSE(CopyShortcutFirstWord(folder / "Notes.lnk", folder / "AppButtons" / "Record.lnk"));
    EXPECT_FALSE(std::filesystem::exists(folder / "AppButtons"));
}

}  // namespace
