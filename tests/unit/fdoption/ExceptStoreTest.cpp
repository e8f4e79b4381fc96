/*
 * Tests saving, loading and checking the exception list file against files held in memory, whose
 * steps can be made to fail. A save writes the encoded records to a temporary path and then
 * replaces the real file with it, so the tests look at the map of files afterwards: the target
 * must hold the old or the new list whole, and the temporary must be gone. Loading is judged by
 * the records and the warning it draws from damaged bytes. ExceptDocument also remembers the
 * records last loaded or saved, and Check compares them with what the file holds now.
 */
#include <gtest/gtest.h>

#include <map>

#include "fdoption/core/ExceptStore.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Files in memory; each step can be made to fail.
class FakeFiles : public IExceptFiles {
public:
    std::map<std::wstring, Bytes> files;
    bool failRead = false;
    bool failWrite = false;
    bool failReplace = false;
    // A write that fails half-way leaves a partial file, as a full disk does.
    bool writeLeavesPartialFile = false;
    // Tries that fail because a reader holds the file, before the next one succeeds.
    int busyReads = 0;
    int busyReplaces = 0;
    bool lastMayPass = false;
    unsigned pausedMs = 0;
    int replaceTries = 0;

    ReadResult ReadAll(const std::wstring& path, std::size_t maxBytes, Bytes& bytes) override
    {
        // Set before the counter drops, so the flag describes this very call. With busyReads at 1
        // this call fails as one that may pass, and the next goes on to the lookup with the flag
        // cleared.
        lastMayPass = busyReads > 0;
        if (busyReads > 0) {
            --busyReads;
            return ReadResult::Failed;
        }
        // Comes before the lookup, so a forced failure gives Failed even for a path that does not
        // exist.
        if (failRead)
            return ReadResult::Failed;
        auto it = files.find(path);
        if (it == files.end())
            return ReadResult::NotFound;
        bytes = it->second;
        // An oversized file still hands over its first maxBytes bytes, so the caller has something
        // to take records from.
        if (bytes.size() > maxBytes) {
            bytes.resize(maxBytes);
            return ReadResult::TooLarge;
        }
        return ReadResult::Ok;
    }
    bool WriteAll(const std::wstring& path, const Bytes& bytes) override
    {
        if (failWrite) {
            // Half of the bytes land under the path being written. A save that wrote straight to
            // the target would ruin the old list here.
            if (writeLeavesPartialFile)
                files[path] = Bytes(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
            return false;
        }
        files[path] = bytes;
        return true;
    }
    bool Replace(const std::wstring& source, const std::wstring& target) override
    {
        // Counts failed tries too, which lets a test tell a retry from giving up at once.
        ++replaceTries;
        lastMayPass = busyReplaces > 0;
        if (busyReplaces > 0) {
            --busyReplaces;
            return false;
        }
        // A missing source fails as well, so the temporary must have been written before the
        // replacement is asked for.
        if (failReplace || files.count(source) == 0)
            return false;
        files[target] = files[source];
        files.erase(source);
        return true;
    }
    void Remove(const std::wstring& path) override { files.erase(path); }
    std::wstring LastErrorText() override { return L"Access is denied."; }
    bool LastFailureMayPass() override { return lastMayPass; }
    // Adds up the waiting time without sleeping, so the retry test takes no real time and can
    // still check the total.
    void Pause(unsigned milliseconds) override { pausedMs += milliseconds; }
};

const std::wstring PATH = L"C:\\Suite\\Except.data";
const Bytes OLD_LIST = EncodeExceptFile({{L"Old", true, false, false}});
const std::vector<ExceptionEntry> NEW_LIST{{L"New", false, false, true}};

TEST(ExceptStore, SaveReplacesTheFileAndLeavesNoTemporary)
{
    FakeFiles fs;
    fs.files[PATH] = EncodeExceptFile({{L"Old", true, false, false}});
    const std::vector<ExceptionEntry> entries{{L"New", false, true, false}};

    const ExceptSave save = SaveExceptFile(fs, PATH, entries);

    EXPECT_TRUE(save.ok);
    EXPECT_EQ(EncodeExceptFile(entries), fs.files[PATH]);
    // One file in all: no temporary is left under any name.
    EXPECT_EQ(1u, fs.files.size());
}

TEST(ExceptStore, FailedSaveLeavesTheOldFileAndSaysSo)
{
    struct Case {
        const char* name;
        bool failWrite, partial, failReplace;
    };
    // The first two cases fail while writing, without and with half of the bytes stored. In the
    // third the temporary is written whole and only the replacement fails, so the save itself has
    // to remove it.
    for (const Case& c : {Case{"write fails", true, false, false}, Case{"disk fills mid-write", true, true, false},
                          Case{"replace fails", false, false, true}}) {
        SCOPED_TRACE(c.name);
        FakeFiles fs;
        fs.files[PATH] = OLD_LIST;
        fs.failWrite = c.failWrite;
        fs.writeLeavesPartialFile = c.partial;
        fs.failReplace = c.failReplace;

        const ExceptSave save = SaveExceptFile(fs, PATH, NEW_LIST);

        EXPECT_FALSE(save.ok);
        EXPECT_NE(std::wstring::npos, save.error.find(L"Access is denied."));
        EXPECT_EQ(OLD_LIST, fs.files[PATH]);
        EXPECT_EQ(0u, fs.files.count(ExceptTempPath(PATH)));
    }
}

TEST(ExceptStore, ReplaceHeldOpenByAReaderIsTriedAgainForAMoment)
{
    struct Case {
        const char* name;
        int busyReplaces;
        bool failForGood;
        bool saved;
        int tries;
    };
    // The first try comes without a pause, then one more follows each pause that fits into the
    // total. A total of 100 and a pause of 20 would give 1 + 5 = 6 tries.
    const int allTries = 1 + static_cast<int>(EXCEPT_RETRY_TOTAL_MS / EXCEPT_RETRY_PAUSE_MS);
    // Three busy answers make the fourth try the successful one. The lasting failure reports that
    // it will not pass, so it must end after a single try.
    for (const Case& c : {Case{"reader lets go", 3, false, true, 4}, Case{"reader never lets go", 1000, false, false, allTries},
                          Case{"a lasting failure", 0, true, false, 1}}) {
        SCOPED_TRACE(c.name);
        FakeFiles fs;
        fs.files[PATH] = OLD_LIST;
        fs.busyReplaces = c.busyReplaces;
        fs.failReplace = c.failForGood;

        EXPECT_EQ(c.saved, SaveExceptFile(fs, PATH, NEW_LIST).ok);
        EXPECT_EQ(c.tries, fs.replaceTries);
        EXPECT_LE(fs.pausedMs, 2500u) << "the user is not kept waiting";
        EXPECT_EQ(c.saved ? EncodeExceptFile(NEW_LIST) : OLD_LIST, fs.files[PATH]);
        EXPECT_EQ(0u, fs.files.count(ExceptTempPath(PATH)));
    }
}

TEST(ExceptStore, LoadWarnsWithTheRecordsItKeptBeforeADamagedOrUnreadableFileIsReplaced)
{
    FakeFiles fs;
    ExceptLoad load = LoadExceptFile(fs, PATH);
    EXPECT_EQ(ExceptLoadState::Missing, load.state);
    EXPECT_TRUE(load.warning.empty()) << "a missing file is an empty list";

    const Bytes two = EncodeExceptFile({{L"A", true, false, false}, {L"B", false, false, true}});
    Bytes cut = two;
    // Ten bytes off the end break the second record and leave the first whole.
    cut.resize(cut.size() - 10);
    Bytes announcesNine = two;
    // The count sits at the start of the file: changing the first byte from 2 to 9 makes it
    // announce nine records while the data still holds two.
    announcesNine[0] = 9;
    Bytes trailing = two;
    trailing.push_back(0x55);
    // One byte over the limit, so the read is cut and returns TooLarge. The count of 1 still lets
    // one record be kept.
    Bytes tooLarge(EXCEPT_MAX_FILE_BYTES + 1, 0);
    tooLarge[0] = 1;
    struct Case {
        const char* name;
        Bytes bytes;
        std::size_t entries;
        const wchar_t* says;
    };
    for (const Case& c : {Case{"last record cut", cut, 1, L"announces 2 records but holds only 1 complete ones"},
                          Case{"count too high", announcesNine, 2, L"announces 9 records but holds only 2 complete ones"},
                          Case{"data after the records", trailing, 2, L"data after its 2 records"},
                          Case{"too large", tooLarge, 1, L"only its first 1 records"}}) {
        SCOPED_TRACE(c.name);
        fs.files[PATH] = c.bytes;
        load = LoadExceptFile(fs, PATH);
        EXPECT_EQ(ExceptLoadState::Read, load.state);
        EXPECT_EQ(c.entries, load.entries.size());
        EXPECT_NE(std::wstring::npos, load.warning.find(c.says)) << std::string(load.warning.begin(), load.warning.end());
    }

    // The last damaged file is still in place, but a failed read must yield no records, unlike the
    // damaged files above.
    fs.failRead = true;
    load = LoadExceptFile(fs, PATH);
    EXPECT_EQ(ExceptLoadState::Unreadable, load.state);
    EXPECT_TRUE(load.entries.empty());
    EXPECT_NE(std::wstring::npos, load.warning.find(L"could not be read"));

    // A reader that holds the file for a moment is waited for.
    fs.failRead = false;
    fs.files[PATH] = two;
    // Two reads fail as busy and the third returns the file, so the load must try at least three
    // times.
    fs.busyReads = 2;
    load = LoadExceptFile(fs, PATH);
    EXPECT_EQ(ExceptLoadState::Read, load.state);
    EXPECT_EQ(2u, load.entries.size());
}

TEST(ExceptDocument, ASaveSeesWhatAnotherProgramSavedSinceTheLoad)
{
    const std::vector<ExceptionEntry> calculator{{L"Calculator", false, false, true}};
    const std::vector<ExceptionEntry> theirs{{L"Calculator", false, false, true}, {L"FromFirst", true, false, false}};

    FakeFiles fs;
    fs.files[PATH] = EncodeExceptFile(calculator);
    ExceptDocument document(fs, PATH);
    document.Load();
    EXPECT_EQ(ExceptDiskState::AsLoaded, document.Check().state);

    fs.files[PATH] = EncodeExceptFile(theirs);
    ExceptDiskCheck check = document.Check();
    EXPECT_EQ(ExceptDiskState::Changed, check.state);
    EXPECT_EQ(theirs, check.entries);

    // Once saved here, the file is as this program left it again.
    ASSERT_TRUE(document.Save({{L"Mine", false, true, false}}).ok);
    EXPECT_EQ(ExceptDiskState::AsLoaded, document.Check().state);

    // The same records written differently are no change: nothing would be lost.
    Bytes withTail = EncodeExceptFile({{L"Mine", false, true, false}});
    // One extra byte after the last record changes the bytes but not the records, and Check
    // compares records.
    withTail.push_back(0);
    fs.files[PATH] = withTail;
    EXPECT_EQ(ExceptDiskState::AsLoaded, document.Check().state);

    fs.files.erase(PATH);
    EXPECT_EQ(ExceptDiskState::Changed, document.Check().state) << "removed by another program";

    // The file was erased just above. The forced failure wins over the lookup, so this is
    // Unreadable and not another Changed.
    fs.failRead = true;
    check = document.Check();
    EXPECT_EQ(ExceptDiskState::Unreadable, check.state);
    EXPECT_NE(std::wstring::npos, check.error.find(L"Access is denied."));
}

TEST(ExceptDocument, AfterALoadThatCouldNotReadAnyRecordFoundLaterIsNews)
{
    FakeFiles fs;
    ExceptDocument document(fs, PATH);
    fs.failRead = true;
    EXPECT_EQ(ExceptLoadState::Unreadable, document.Load().state);
    EXPECT_FALSE(document.BaseKnown());

    fs.failRead = false;
    EXPECT_EQ(ExceptDiskState::AsLoaded, document.Check().state) << "still no file: nothing to lose";
    // With no base from the failed load, the records on disk count as a change, since a save would
    // overwrite records nobody here has seen.
    fs.files[PATH] = EncodeExceptFile({{L"A", true, false, false}, {L"B"}, {L"C"}});
    const ExceptDiskCheck check = document.Check();
    EXPECT_EQ(ExceptDiskState::Changed, check.state);
    EXPECT_EQ(3u, check.entries.size());
}

}  // namespace
