/*
 * Checks the encoder and decoder of the exception list against bytes laid out by hand, so that a
 * layout mistake made by both cannot cancel itself out. The append helpers build a count followed
 * by fixed-size records, and the tests compare these with what is written or feed them to the
 * decoder. Encoded lists also go through the task switcher's reader, which has to agree with the
 * options program on every field. The remaining tests cover titles at or over the field's limit
 * and files whose count does not match their data.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "fdoption/core/ExceptFile.h"
#include "flipdeck/core/ExceptionList.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void AppendLe32(Bytes& bytes, std::uint32_t value)
{
    // Lowest byte first: 2 becomes 02 00 00 00.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A record as the task switcher expects it, laid out by hand.
void AppendRecord(Bytes& bytes, const std::u16string& title, std::uint32_t hide, std::uint32_t minimise, std::uint32_t keep)
{
    // 532 bytes are 260 title units of two bytes (0 to 519) and three four-byte flags at 520, 524
    // and 528. The zero fill terminates any title shorter than 260 units; a longer one must not be
    // passed, as it would run into the flags.
    Bytes record(532, 0);
    for (std::size_t i = 0; i < title.size(); ++i) {
        record[2 * i] = static_cast<std::uint8_t>(title[i] & 0xFF);
        record[2 * i + 1] = static_cast<std::uint8_t>(title[i] >> 8);
    }
    for (int i = 0; i < 4; ++i) {
        record[520 + i] = static_cast<std::uint8_t>(hide >> (8 * i));
        record[524 + i] = static_cast<std::uint8_t>(minimise >> (8 * i));
        record[528 + i] = static_cast<std::uint8_t>(keep >> (8 * i));
    }
    bytes.insert(bytes.end(), record.begin(), record.end());
}

std::vector<ExceptionRecord> ReadAsTaskSwitcher(const Bytes& bytes)
{
    // Built from a pair of iterators, the string keeps the zero bytes that fill most of a record.
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    return ReadExceptionRecords(in);
}

TEST(ExceptFile, WritesTheTaskSwitchersLayoutByteForByte)
{
    // Between them the two entries set each flag both ways. The euro sign, 0x20AC, is stored as AC
    // 20, so it also shows a lost high byte or a swapped order.
    const std::vector<ExceptionEntry> entries{
        {L"Notes", true, false, false},
        {L"Caf\u00e9 \u20ac", false, true, true},
    };
    Bytes expected;
    AppendLe32(expected, 2);
    AppendRecord(expected, u"Notes", 1, 0, 0);
    AppendRecord(expected, u"Caf\u00e9 \u20ac", 0, 1, 1);

    const Bytes written = EncodeExceptFile(entries);
    ASSERT_EQ(expected, written);

    const DecodedExceptFile decoded = DecodeExceptFile(written);
    EXPECT_EQ(ExceptDamage::None, decoded.damage);
    EXPECT_EQ(entries, decoded.entries);

    // And the task switcher's own reader sees the same records.
    const std::vector<ExceptionRecord> read = ReadAsTaskSwitcher(written);
    ASSERT_EQ(entries.size(), read.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].title, read[i].title);
        EXPECT_EQ(entries[i].hide, read[i].hide);
        EXPECT_EQ(entries[i].minimise, read[i].minimise);
        EXPECT_EQ(entries[i].keep, read[i].keep);
    }
}

TEST(ExceptFile, EmptyListIsACountOfZero)
{
    EXPECT_EQ(Bytes({0, 0, 0, 0}), EncodeExceptFile({}));
}

TEST(ExceptFile, OverlongTitleIsCutAndStillTerminated)
{
    const std::wstring longTitle(400, L'x');
    const Bytes written = EncodeExceptFile({{longTitle, false, false, true}});
    ASSERT_EQ(4u + 532u, written.size());
    // The title field has 260 units, so its last one lies at record bytes 518 and 519, after the
    // 4-byte count. It has to stay zero, which leaves 259 of the 400 characters.
    EXPECT_EQ(0, written[4 + 518]);
    EXPECT_EQ(0, written[4 + 519]);
    const DecodedExceptFile decoded = DecodeExceptFile(written);
    ASSERT_EQ(1u, decoded.entries.size());
    EXPECT_EQ(std::wstring(259, L'x'), decoded.entries[0].title);
    EXPECT_TRUE(decoded.entries[0].keep);
}

TEST(ExceptFile, DamagedFilesGiveTheirCompleteRecordsAndSayWhatIsWrong)
{
    Bytes twoRecords;
    AppendRecord(twoRecords, u"One", 1, 0, 0);
    // The keep flag is 7 rather than 1: any nonzero value has to read as true.
    AppendRecord(twoRecords, u"Two", 0, 0, 7);

    struct Case {
        const char* name;
        Bytes bytes;
        ExceptDamage damage;
        std::size_t entries;
    };
    // The count is given apart from the records, so a case can claim more or fewer than the bytes
    // hold.
    auto withCount = [&](std::uint32_t count, const Bytes& tail) {
        Bytes bytes;
        AppendLe32(bytes, count);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    Bytes halfRecord = twoRecords;
    // The second record keeps 300 of its 532 bytes, so only the first is complete.
    halfRecord.resize(532 + 300);
    Bytes trailing = twoRecords;
    trailing.push_back(0x55);

    // The entry count is what can be kept: a count of 1000 over two records still gives both,
    // while a negative count gives none although two whole records follow. An empty file is no
    // damage, but one to three bytes cannot hold a count.
    const std::vector<Case> cases{
        {"empty file", {}, ExceptDamage::None, 0},
        {"three bytes", {1, 0, 0}, ExceptDamage::TooShort, 0},
        {"count -1", withCount(0xFFFFFFFFu, twoRecords), ExceptDamage::NegativeCount, 0},
        {"count 1000, two records", withCount(1000, twoRecords), ExceptDamage::MissingRecords, 2},
        {"count 2, one and a half records", withCount(2, halfRecord), ExceptDamage::MissingRecords, 1},
        {"count 1, two records", withCount(1, twoRecords), ExceptDamage::TrailingBytes, 1},
        {"count 2, a stray byte", withCount(2, trailing), ExceptDamage::TrailingBytes, 2},
        {"count 0x7FFFFFFF, nothing", withCount(0x7FFFFFFFu, {}), ExceptDamage::MissingRecords, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedExceptFile decoded = DecodeExceptFile(c.bytes);
        EXPECT_EQ(c.damage, decoded.damage);
        // Stops this test on a wrong size, before the entries are indexed below.
        ASSERT_EQ(c.entries, decoded.entries.size());
        if (c.entries > 0) {
            EXPECT_EQ(L"One", decoded.entries[0].title);
        }
        if (c.entries > 1) {
            EXPECT_TRUE(decoded.entries[1].keep);
        }
        EXPECT_EQ(c.damage == ExceptDamage::None, DescribeDamage(decoded).empty());
    }
}

TEST(ExceptFile, TitleFillingItsFieldWithoutTerminatorEndsAtTheField)
{
    Bytes bytes;
    AppendLe32(bytes, 1);
    // All 260 units are used, so no zero unit ends the title inside its field. The decoder keeps
    // all 260, one more than the encoder writes.
    AppendRecord(bytes, std::u16string(260, u'a'), 0, 0, 0);
    const DecodedExceptFile decoded = DecodeExceptFile(bytes);
    ASSERT_EQ(1u, decoded.entries.size());
    EXPECT_EQ(std::wstring(260, L'a'), decoded.entries[0].title);
}

}  // namespace
