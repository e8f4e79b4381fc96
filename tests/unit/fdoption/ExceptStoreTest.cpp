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

    ReadResult ReadAll(const std::wstring& path, std::size_t maxBytes, Bytes& bytes) override
    {
        if (failRead)
            return ReadResult::Failed;
        auto it = files.find(path);
        if (it == files.end())
            return ReadResult::NotFound;
        bytes = it->second;
        if (bytes.size() > maxBytes) {
            bytes.resize(maxBytes);
            return ReadResult::TooLarge;
        }
        return ReadResult::Ok;
    }
    bool WriteAll(const std::wstring& path, const Bytes& bytes) override
    {
        if (failWrite) {
            if (writeLeavesPartialFile)
                files[path] = Bytes(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
            return false;
        }
        files[path] = bytes;
        return true;
    }
    bool Replace(const std::wstring& source, const std::wstring& target) override
    {
        if (failReplace || files.count(source) == 0)
            return false;
        files[target] = files[source];
        files.erase(source);
        return true;
    }
    void Remove(const std::wstring& path) override { files.erase(path); }
    std::wstring LastErrorText() override { return L"Access is denied."; }
};

const std::wstring PATH = L"C:\\Suite\\Except.data";

TEST(ExceptStore, SaveReplacesTheFileAndLeavesNoTemporary)
{
    FakeFiles fs;
    fs.files[PATH] = EncodeExceptFile({{L"Old", true, false, false}});
    const std::vector<ExceptionEntry> entries{{L"New", false, true, false}};

    const ExceptSave save = SaveExceptFile(fs, PATH, entries);

    EXPECT_TRUE(save.ok);
    EXPECT_EQ(EncodeExceptFile(entries), fs.files[PATH]);
    EXPECT_EQ(1u, fs.files.size());
}

TEST(ExceptStore, FailedSaveLeavesTheOldFileAndSaysSo)
{
    struct Case {
        const char* name;
        bool failWrite, partial, failReplace;
    };
    for (const Case& c : {Case{"write fails", true, false, false}, Case{"disk fills mid-write", true, true, false},
                          Case{"replace fails", false, false, true}}) {
        SCOPED_TRACE(c.name);
        FakeFiles fs;
        const Bytes old = EncodeExceptFile({{L"Old", true, false, false}});
        fs.files[PATH] = old;
        fs.failWrite = c.failWrite;
        fs.writeLeavesPartialFile = c.partial;
        fs.failReplace = c.failReplace;

        const ExceptSave save = SaveExceptFile(fs, PATH, {{L"New", false, false, true}});

        EXPECT_FALSE(save.ok);
        EXPECT_NE(std::wstring::npos, save.error.find(L"Access is denied."));
        EXPECT_EQ(old, fs.files[PATH]);
        EXPECT_EQ(0u, fs.files.count(ExceptTempPath(PATH)));
    }
}

TEST(ExceptStore, LoadWarnsBeforeADamagedOrUnreadableFileIsReplaced)
{
    FakeFiles fs;
    EXPECT_TRUE(LoadExceptFile(fs, PATH).warning.empty()) << "a missing file is an empty list";

    Bytes damaged = EncodeExceptFile({{L"A", true, false, false}, {L"B", false, false, true}});
    damaged.resize(damaged.size() - 10);
    fs.files[PATH] = damaged;
    ExceptLoad load = LoadExceptFile(fs, PATH);
    ASSERT_EQ(1u, load.entries.size());
    EXPECT_EQ(L"A", load.entries[0].title);
    EXPECT_NE(std::wstring::npos, load.warning.find(L"damaged"));

    fs.files[PATH] = Bytes(EXCEPT_MAX_FILE_BYTES + 1, 0);
    fs.files[PATH][0] = 1;
    load = LoadExceptFile(fs, PATH);
    EXPECT_EQ(1u, load.entries.size());
    EXPECT_FALSE(load.warning.empty());

    fs.failRead = true;
    load = LoadExceptFile(fs, PATH);
    EXPECT_TRUE(load.entries.empty());
    EXPECT_NE(std::wstring::npos, load.warning.find(L"could not be read"));
}

}  // namespace
