/*
 * Checks how an exception list is decoded from memory, read from disk and loaded through the
 * window system. The in-memory tests feed well-formed and damaged bytes to the stream reader,
 * which must return the complete records and drop the rest without failing. The loading test adds
 * the retry rule, with a callback standing in for another program that holds the file.
 */
#include "flipdeck/core/ExceptionList.h"

#include "ExceptionFixture.h"
#include "FakeWindowSystem.h"
#include "kit/core/BusyRetry.h"

#include <chrono>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

namespace {

std::vector<ExceptionRecord> Read(const std::string& bytes)
{
    std::istringstream in(bytes);
    return ReadExceptionRecords(in);
}

TEST(ExceptionList, DecodesTitlesAndFlags)
{
    // Any set bit makes a flag true: 0x100 has an empty low byte and 0x80000000 is only the top
    // bit. The byte changed below is unit 7 of the first title, after the 4-byte count; "Notes"
    // takes units 0 to 4 and its terminator is unit 5.
    std::string bytes = ExceptionBytes({{L"Notes", 0, 0, 0}, {L"Mail", 1, 0x100, 0}, {L"Calc", 0, 0, 0x80000000u}});
    // Units after the terminator are ignored.
    bytes[4 + 7 * 2] = 'X';
    const std::vector<ExceptionRecord> records = Read(bytes);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].title, L"Notes");
    EXPECT_FALSE(records[0].HasAnyFlag());
    EXPECT_EQ(records[1].title, L"Mail");
    EXPECT_TRUE(records[1].hide);
    EXPECT_TRUE(records[1].minimise);
    EXPECT_FALSE(records[1].keep);
    EXPECT_TRUE(records[2].keep);
    EXPECT_FALSE(records[2].hide);
}

TEST(ExceptionList, TitleFillingItsWholeFieldEndsThere)
{
    // No terminator is stored for this title, so the reader must stop at the field's end instead
    // of running on into the flags.
    const std::wstring full(EXCEPTION_TITLE_UNITS, L'a');
    const std::vector<ExceptionRecord> records = Read(ExceptionBytes({{full, 1, 0, 0}}));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].title, full);
    EXPECT_TRUE(records[0].hide);
}

TEST(ExceptionList, KeepsOnlyCompleteRecordsTheCountAllows)
{
    // A valid two-record list that the truncation cases below cut short. Losing its last byte
    // leaves the second keep flag incomplete, so only the first record counts.
    const std::string two = ExceptionBytes(2, {{L"A", 1, 0, 0}, {L"B", 0, 1, 0}});
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t expected;
    };
    // The result is the smaller of the count and the complete records present, and 0 for a
    // negative count. The two-byte string needs its explicit length, since a plain literal would
    // end at the zero byte.
    const Case cases[] = {
        {"empty file", "", 0},
        {"count cut short", std::string("\x02\x00", 2), 0},
        {"count -1 with a record present", ExceptionBytes(-1, {{L"A", 1, 0, 0}}), 0},
        {"most negative count", ExceptionBytes(std::numeric_limits<std::int32_t>::min(), {{L"A", 1, 0, 0}}), 0},
        {"count 0", ExceptionBytes(0, {{L"A", 1, 0, 0}}), 0},
        {"count 1000 with two records", ExceptionBytes(1000, {{L"A", 1, 0, 0}, {L"B", 0, 1, 0}}), 2},
        {"count 1 with two records", ExceptionBytes(1, {{L"A", 1, 0, 0}, {L"B", 0, 1, 0}}), 1},
        {"second record truncated", two.substr(0, two.size() - 1), 1},
        {"first record truncated in its title", two.substr(0, 4 + 100), 0},
        {"largest count, no records", ExceptionBytes(std::numeric_limits<std::int32_t>::max(), {}), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.bytes).size(), c.expected) << c.what;
}

TEST(ExceptionList, HugeCountIsCheap)
{
    const auto start = std::chrono::steady_clock::now();
    // The header claims 2147483647 records but one follows. Reserving or looping by the claimed
    // count would break the time limit.
    EXPECT_EQ(Read(ExceptionBytes(std::numeric_limits<std::int32_t>::max(), {{L"A", 1, 0, 0}})).size(), 1u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(ExceptionList, MissingFileOrFolderInItsPlaceGivesNoRecords)
{
    const std::filesystem::path folder = TestFolder();
    EXPECT_TRUE(ReadExceptionFile(folder / "Except.data").empty());
    // A folder with the file's name exists but holds no readable bytes, so an existence check
    // alone would not be enough.
    std::filesystem::create_directory(folder / "Except.data");
    EXPECT_TRUE(ReadExceptionFile(folder / "Except.data").empty());
}

TEST(ExceptionList, ReadsTheFileFromDisk)
{
    const std::filesystem::path folder = TestFolder();
    WriteFile(folder / "Except.data", ExceptionBytes({{L"Notes", 0, 1, 0}}));
    const std::vector<ExceptionRecord> records = ReadExceptionFile(folder / "Except.data");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].title, L"Notes");
    EXPECT_TRUE(records[0].minimise);
}

// The list in a program folder that another program may hold: while it says the
// failed open may pass, the load pauses and tries again; a held list appears
// after heldTries answers (or never, when negative).
TEST(ExceptionList, LoadWaitsOnlyForAListHeldByAnotherProgram)
{
    struct Case {
        const char* what;
        bool mayPass;
        int heldTries;  // answers before the file is there to read; -1: never
        std::size_t records;
        unsigned pausedMs;
    };
    // In the first case three opens fail. The third answer creates the file but still says to
    // wait, so a third pause passes before the fourth open succeeds, hence 3 pauses. With -1 the
    // file never appears: the load gives up at the total limit, or at once when the failure is
    // final.
    const Case cases[] = {
        {"busy, then free, is read", true, 3, 1, 3 * BUSY_RETRY_PAUSE_MS},
        {"busy for good gives up after a second", true, -1, 0, EXCEPTION_RETRY_TOTAL_MS},
        {"missing or unreadable for good is not waited for", false, -1, 0, 0},
    };
    for (const Case& c : cases) {
        // Empties the folder again, so the file made in the first case is gone for the later ones.
        const std::filesystem::path folder = TestFolder();
        FakeWindowSystem ws;
        ws.programFolder = (folder / "").wstring();
        int answers = 0;
        ws.heldByAnother = [&](const std::wstring& path) {
            EXPECT_EQ(path, ws.programFolder + EXCEPTION_FILE_NAME) << c.what;
            // The counter starts at 1 here and rises, so it never equals -1.
            if (++answers == c.heldTries)
                WriteFile(folder / "Except.data", ExceptionBytes({{L"Notes", 0, 1, 0}}));
            return c.mayPass;
        };
        EXPECT_EQ(LoadExceptionList(ws).size(), c.records) << c.what;
        // The fake adds up the requested pauses without sleeping, so the full waiting time is
        // checked exactly and at no cost.
        EXPECT_EQ(ws.pausedMs, c.pausedMs) << c.what;
    }
}

}  // namespace
