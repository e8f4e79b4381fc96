// The options program's file access on the real file system: a save replaces
// "Except.data" in one step while the task switcher reads it, and waits for a
// reader that holds the file for a moment instead of failing.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/win32/Handles.h"
#include "e2e.h"
#include "fdoption/core/ExceptStore.h"
#include "fdoption/win32/Win32ExceptFiles.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// As the task switcher reads the list: an open that shares reading and writing
// but not deletion (the C runtime's), then every byte.
enum class ReaderSaw { Records, Busy, NoFile, Damaged };
ReaderSaw ReadAsTheSwitcherDoes(const std::wstring& path, std::size_t& records)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A rename holds the renamed file for a moment, on any system: a reader tries again.
        return GetLastError() == ERROR_SHARING_VIOLATION ? ReaderSaw::Busy : ReaderSaw::NoFile;
    }
    Bytes bytes;
    std::uint8_t buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    CloseHandle(file);
    const DecodedExceptFile decoded = DecodeExceptFile(bytes);
    records = decoded.entries.size();
    return decoded.damage == ExceptDamage::None ? ReaderSaw::Records : ReaderSaw::Damaged;
}

class ExceptFiles : public testing::Test {
protected:
    void SetUp() override { m_path = e2e::ScratchPath(L"Except.data"); }
    void TearDown() override
    {
        DeleteFileW(m_path.c_str());
        DeleteFileW(ExceptTempPath(m_path).c_str());
    }

    std::wstring m_path;
    CWin32ExceptFiles m_files;
};

TEST_F(ExceptFiles, SavesWhileTheSwitcherReadsOverAndOverAllSucceedAndTheListIsNeverMissing)
{
    const std::vector<ExceptionEntry> one{{L"Calculator", false, false, true}};
    const std::vector<ExceptionEntry> two{{L"Calculator", false, false, true}, {L"Notes", true, false, false}};
    ASSERT_TRUE(SaveExceptFile(m_files, m_path, one).ok);

    // A reader that opens the list as the task switcher does, far more often than
    // any user starts it; and a watcher that only asks whether the file is there,
    // without opening it, as often as it can.
    KernelHandle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(stop);
    std::atomic<int> reads{0}, busy{0}, damaged{0}, looks{0}, missing{0};
    std::thread reader([&] {
        do {
            std::size_t records = 0;
            const ReaderSaw saw = ReadAsTheSwitcherDoes(m_path, records);
            busy += saw == ReaderSaw::Busy ? 1 : 0;
            missing += saw == ReaderSaw::NoFile ? 1 : 0;
            damaged += saw == ReaderSaw::Damaged || (saw == ReaderSaw::Records && records != 1 && records != 2) ? 1 : 0;
            ++reads;
        } while (WaitForSingleObject(stop, 2) == WAIT_TIMEOUT);
    });
    std::thread watcher([&] {
        while (WaitForSingleObject(stop, 0) == WAIT_TIMEOUT) {
            if (GetFileAttributesW(m_path.c_str()) == INVALID_FILE_ATTRIBUTES)
                ++missing;
            ++looks;
        }
    });
    // Saves go on until both have met many of them.
    int saves = 0, failed = 0;
    std::wstring lastError;
    const bool met = e2e::WaitUntil([&] {
        const ExceptSave save = SaveExceptFile(m_files, m_path, ++saves % 2 ? one : two);
        if (!save.ok) {
            ++failed;
            lastError = save.error;
        }
        return saves >= 30 && reads >= 100 && looks >= 3000;
    }, 60000);
    SetEvent(stop);
    reader.join();
    watcher.join();

    EXPECT_TRUE(met) << saves << " saves, " << reads.load() << " reads, " << looks.load() << " looks";
    EXPECT_EQ(0, failed) << "of " << saves << ": " << e2e::Narrow(lastError);
    EXPECT_EQ(0, missing.load()) << "a replace leaves no moment without the list (" << busy.load()
                                 << " of the reader's opens found it busy)";
    EXPECT_EQ(0, damaged.load()) << "nor a half-written one";
}

TEST_F(ExceptFiles, ASaveWaitsForAReaderThatLetsGoAndFailsVisiblyForOneThatDoesNot)
{
    const Bytes old = EncodeExceptFile({{L"Old", true, false, false}});
    ASSERT_TRUE(m_files.WriteAll(m_path, old));
    const std::vector<ExceptionEntry> entries{{L"New", false, true, false}};

    // Held as the C runtime holds an open file, and let go after 300 ms.
    HANDLE held = CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    std::thread letGo([held] {
        Sleep(300);
        CloseHandle(held);
    });
    const ExceptSave waited = SaveExceptFile(m_files, m_path, entries);
    letGo.join();
    EXPECT_TRUE(waited.ok) << e2e::Narrow(waited.error);
    Bytes bytes;
    ASSERT_EQ(IExceptFiles::ReadResult::Ok, m_files.ReadAll(m_path, EXCEPT_MAX_FILE_BYTES, bytes));
    EXPECT_EQ(EncodeExceptFile(entries), bytes);

    // A reader that stays: after a short wait the save gives up and says so; the list stays as it was.
    held = CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    const DWORD start = GetTickCount();
    const ExceptSave refused = SaveExceptFile(m_files, m_path, {{L"Newer", true, true, true}});
    const DWORD took = GetTickCount() - start;
    CloseHandle(held);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(std::string::npos, e2e::Narrow(refused.error).find("could not be replaced")) << e2e::Narrow(refused.error);
    EXPECT_LT(took, 5000u) << "the user is not kept waiting";
    ASSERT_EQ(IExceptFiles::ReadResult::Ok, m_files.ReadAll(m_path, EXCEPT_MAX_FILE_BYTES, bytes));
    EXPECT_EQ(EncodeExceptFile(entries), bytes);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(ExceptTempPath(m_path).c_str()));
}

}  // namespace
