// The screen capture: a PNG of the screen's size in the documents folder, with
// numbered names that never replace an earlier file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "e2e.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The number is padded to three digits, so 2 gives \Snapframe002.png.
std::wstring CapturePath(int number)
{
    wchar_t name[32];
    std::swprintf(name, 32, L"\\Snapframe%03d.png", number);
    return e2e::DocumentsFolder() + name;
}

// PNG stores its numbers with the highest byte first: 00 00 01 40 gives 320. The caller must make
// sure that four bytes exist from the given position.
std::uint32_t BigEndian32(const Bytes& bytes, size_t at)
{
    return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) | (std::uint32_t(bytes[at + 2]) << 8) |
           bytes[at + 3];
}

// The range covers the planted file, both captures and the number that must stay unused. Deleting
// a file that does not exist merely fails, and the result is ignored.
void RemoveCaptures()
{
    for (int number = 1; number <= 5; ++number)
        DeleteFileW(CapturePath(number).c_str());
}

// Cleaning before each test matters as much as after it: a file left by a broken run would shift
// the numbers the test expects.
class Snapframe : public testing::Test {
protected:
    void SetUp() override { RemoveCaptures(); }
    void TearDown() override { RemoveCaptures(); }

    // The exit code starts at 99 so that one never filled in cannot pass for success. A failed
    // ASSERT leaves only this function, and the calling test goes on.
    static void Capture()
    {
        e2e::Process capture;
        ASSERT_TRUE(capture.Start(e2e::ProgramPath(L"Snapframe.exe")));
        DWORD code = 99;
        ASSERT_TRUE(capture.WaitExit(20000, &code));
        EXPECT_EQ(0u, code);
    }
};

TEST_F(Snapframe, WritesScreenSizedPngsUnderNewNumbersOnly)
{
    ASSERT_FALSE(e2e::DocumentsFolder().empty());
    // An earlier file under the first number stays as it is.
    const Bytes earlier{'m', 'i', 'n', 'e'};
    FILE* f = _wfopen(CapturePath(1).c_str(), L"wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(earlier.data(), 1, earlier.size(), f);
    std::fclose(f);

    // Number 1 is taken, so the two runs must produce 2 and 3.
    Capture();
    Capture();

    EXPECT_EQ(earlier, e2e::ReadBytes(CapturePath(1)));
    const SIZE screen = e2e::ScreenSize();
    for (int number : {2, 3}) {
        SCOPED_TRACE(number);
        const Bytes bytes = e2e::ReadBytes(CapturePath(number));
        // The signature takes 8 bytes and the whole IHDR chunk 25, together 33. The type stands at
        // 12, the width at 16 and the height at 20, so this check keeps the reads below inside the
        // buffer.
        ASSERT_GT(bytes.size(), 33u);
        const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
        EXPECT_EQ(0, std::memcmp(bytes.data() + 12, "IHDR", 4));
        EXPECT_EQ(static_cast<std::uint32_t>(screen.cx), BigEndian32(bytes, 16));
        EXPECT_EQ(static_cast<std::uint32_t>(screen.cy), BigEndian32(bytes, 20));
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(CapturePath(4).c_str()));
}

}  // namespace
