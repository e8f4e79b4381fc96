/*
 * Checks how CConfigFile splits a file into lines and answers lookups of "key=value". Load writes
 * the text to a temporary program folder and returns a reader opened on it, so a test mostly pairs
 * file text with the values GetValue should give. A reader keeps a cursor behind the line it found
 * last, searches on from there and wraps around, so the order of lookups in a test matters. Other
 * tests cover the limits on line length and line count, opening again, and files that are missing
 * or cannot be created.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KitTestSupport.h"
#include "kit/core/ConfigFile.h"

namespace {

class ConfigFileTest : public ::testing::Test {
protected:
    // A reader opened on the given file text.
    std::unique_ptr<CConfigFile> Load(const std::string& text)
    {
        // The name is the same for each call, so a second Load in one test replaces the file of
        // the first.
        folder.Write("test.inf", text);
        auto config = std::make_unique<CConfigFile>(system, codePage);
        config->SetPath(folder.KitFolder() + L"test.inf");
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void and this one
        // returns the reader.
        EXPECT_TRUE(config->Open());
        return config;
    }

    // The fixture owns what the readers are built on, so these objects outlast a reader held by a
    // test body.
    TempProgramFolder folder;
    FakeSystem system;
    CWindows1252CodePage codePage;
};

TEST_F(ConfigFileTest, LookupFollowsTheLineSyntax)
{
    // "k=" and 252 characters fill one read of 255 with the line feed.
    const std::string value252(252, 'v');
    // A piece counts as a line only if it ends in a line feed. In the "255 characters split" case,
    // "k=" and 253 characters fill a read without one, so that piece is dropped and a bare line
    // feed is left.
    struct Case {
        const char* what;
        std::string text;
        std::wstring key;
        // Empty stands for a miss as well as for a key with an empty value; GetValue returns the
        // same for both.
        std::wstring expected;
    } cases[] = {
        {"plain", "Imagedata24=a.png\n", L"Imagedata24", L"a.png"},
        {"blanks around", "  Imagedata24 =  a.png  \n", L"Imagedata24", L"a.png"},
        {"all white space", "\t\v\fk\t=\f v \v\r\n", L"k", L"v"},
        {"value keeps later '='", "Imagedata24=a=b\n", L"Imagedata24", L"a=b"},
        {"last line without line end", "Imagedata24=a.png", L"Imagedata24", L""},
        {"'=' first never matches", "=x\n", L"", L""},
        {"no '=' never matches", "no equals sign here\n", L"no equals sign here", L""},
        {"empty key matches blanks", "  =v\n", L"", L"v"},
        {"empty value", "k=\nk2=v\n", L"k", L""},
        {"CR LF", "a=1\r\nb=2\r\n", L"b", L"2"},
        {"ANSI text", "Name=caf\xE9 \x80\n", L"Name", L"caf\u00E9 \u20AC"},
        {"case counts", "imagedata24=a.png\n", L"Imagedata24", L""},
        {"254 characters fit one read", "k=" + value252 + "\n", L"k", std::wstring(252, L'v')},
        {"CR LF counts once", "k=" + value252 + "\r\n", L"k", std::wstring(252, L'v')},
        {"255 characters split", "k=" + value252 + "v\n", L"k", L""},
        {"a NUL hides the line end", std::string("k=v\0w\n", 6), L"k", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new reader for each case, so the cursor starts at the first line.
        EXPECT_EQ(c.expected, Load(c.text)->GetValue(c.key));
    }
}

TEST_F(ConfigFileTest, OnlyTheTailOfAnOverlongLineIsKept)
{
    // 300 characters: a first read of 255 is dropped, the last 45 form a line.
    const std::string tail = "k=" + std::string(43, 't');
    auto config = Load(std::string(255, 'x') + tail + "\nnext=1\n");
    // Two lines and not three: the dropped read leaves no entry, not even an empty one.
    ASSERT_EQ(2u, config->GetLines().size());
    // The stored line is the raw text with its line feed; trimming happens in the lookup.
    EXPECT_EQ(tail + "\n", config->GetLines()[0]);
    EXPECT_EQ(std::wstring(43, L't'), config->GetValue(L"k"));
}

TEST_F(ConfigFileTest, CursorReturnsRepeatsInTurnAndWrapsAround)
{
    auto repeats = Load("k=1\nk=2\n");
    EXPECT_EQ(L"1", repeats->GetValue(L"k"));
    EXPECT_EQ(L"2", repeats->GetValue(L"k"));
    EXPECT_EQ(L"1", repeats->GetValue(L"k"));

    auto ordered = Load("a=1\nb=2\nc=3\n");
    EXPECT_EQ(L"3", ordered->GetValue(L"c"));
    EXPECT_EQ(3, ordered->GetCursor());
    EXPECT_EQ(L"1", ordered->GetValue(L"a")) << "found through the wrap-around";
    EXPECT_EQ(L"", ordered->GetValue(L"missing"));
    EXPECT_EQ(1, ordered->GetCursor()) << "a miss leaves the cursor";
    EXPECT_EQ(L"2", ordered->GetValue(L"b"));

    auto single = Load("Imagedata32=a.dat\n");
    // The first lookup puts the cursor at the end of the single line, so the second finds it again
    // only by wrapping.
    EXPECT_EQ(L"a.dat", single->GetValue(L"Imagedata32"));
    EXPECT_EQ(L"a.dat", single->GetValue(L"Imagedata32"));
}

TEST_F(ConfigFileTest, KeepsAtMost2048Lines)
{
    std::string text;
    // Writes 2098 lines, k0 to k2097. The first 2048 are kept, so k2047 is the last that can be
    // found.
    for (int i = 0; i < CONFIG_MAX_LINES + 50; ++i)
        text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    auto config = Load(text);
    EXPECT_EQ(static_cast<std::size_t>(CONFIG_MAX_LINES), config->GetLines().size());
    EXPECT_EQ(L"2047", config->GetValue(L"k2047"));
    EXPECT_EQ(L"", config->GetValue(L"k2048"));
}

TEST_F(ConfigFileTest, OpenAgainReplacesTheLines)
{
    auto config = Load("a=1\nb=2\n");
    EXPECT_EQ(L"2", config->GetValue(L"b"));
    // The lookup left the cursor at 2. Opening again must bring it back to 0 and must not append
    // the lines, which would make 4.
    ASSERT_TRUE(config->Open());
    EXPECT_EQ(2u, config->GetLines().size());
    EXPECT_EQ(0, config->GetCursor());
}

TEST_F(ConfigFileTest, MissingFileIsCreatedEmpty)
{
    CConfigFile config(system, codePage);
    EXPECT_EQ(L"No error occur", config.GetLastErrorText());
    config.SetPath(folder.KitFolder() + L"Default.inf");
    // Open succeeds here because it creates the file, yet after the lookup the error text still
    // says that the file was not found.
    EXPECT_TRUE(config.Open());
    EXPECT_TRUE(folder.Exists("Default.inf"));
    EXPECT_EQ(L"", config.GetValue(L"Imagedata24"));
    EXPECT_EQ(L"Config file not found. Please check.", config.GetLastErrorText());
}

TEST_F(ConfigFileTest, FileThatCannotBeCreatedLeavesTheReaderClosed)
{
    CConfigFile config(system, codePage);
    // Open may create a file but not the folder above it, so it fails here.
    config.SetPath(folder.KitFolder() + L"no such folder\\Default.inf");
    EXPECT_FALSE(config.Open());
    EXPECT_FALSE(config.IsOpened());
    // A lookup on a closed reader returns an empty string, and the reason is found in the last
    // error text.
    EXPECT_EQ(L"", config.GetValue(L"Imagedata24"));
    EXPECT_EQ(L"Please call Open function", config.GetLastErrorText());
}

} // namespace
