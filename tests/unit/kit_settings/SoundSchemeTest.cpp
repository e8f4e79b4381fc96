/*
 * Checks the way from a message box style to a sound: the style selects an event name, the scheme
 * file Sound\Sound.inf maps the event to a wave file, and the player gets its full path. An empty
 * path stands for silence, and then the player is not called. The fixture supplies a temporary
 * program folder with a few wave files, while each test writes its own scheme.
 */
#include <gtest/gtest.h>

#include <vector>

#include "KitTestSupport.h"
#include "kit/core/SoundScheme.h"

namespace {

class RecordingPlayer : public ISoundPlayer {
public:
    std::vector<std::wstring> played;
    void PlayFile(const std::wstring& path) override { played.push_back(path); }
};

// Only the bits 0xF0 count, and they are compared as one number: 0x44 is looked up as 0x40 and
// 0x13 as 0x10. 0x50 contains both 0x40 and 0x10 but equals neither, so it falls back to
// "success".
TEST(SoundSchemeTest, EventFollowsTheIconBits)
{
    struct Case {
        unsigned style;
        std::wstring event;
    } cases[] = {
        {0x40, L"warning"}, {0x30, L"warning"}, {0x10, L"error"},   {0x20, L"success"},
        {0x00, L"success"}, {0x44, L"warning"}, {0x13, L"error"},   {0x50, L"success"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.event, EventNameForStyle(c.style)) << std::hex << c.style;
}

class SoundSchemeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        system.programPath = folder.ProgramPath();
        // The files must exist because a scheme line naming a missing file gives silence. Four
        // bytes of content are enough, since the lookup does not need playable sound.
        for (const char* name : {"ok.wav", "e.wav", "f.wav", "w.wav"})
            folder.Write(std::string("Sound/") + name, "RIFF");
        soundFolder = folder.KitFolder() + L"Sound\\";
    }

    TempProgramFolder folder;
    FakeSystem system;
    CWindows1252CodePage codePage;
    std::wstring soundFolder;
};

// The first line with the event's key decides, even when its value is empty, so "warning =" hides
// the later w.wav. In the long line case the two slashes and 253 dashes fill one 255-byte piece,
// and the next piece starts exactly at "error". The NUL case passes its length, 14, because the
// literal would otherwise end at the NUL.
TEST_F(SoundSchemeFileTest, SchemeLinesChooseTheFile)
{
    struct Case {
        const char* what;
        std::string scheme;
        std::wstring event;
        std::wstring file;  // "" for silence
    } cases[] = {
        {"example", "// sounds of the message boxes\r\nsuccess = ok.wav\r\nerror=e.wav\r\nwarning =\r\n",
         L"success", L"ok.wav"},
        {"CR trimmed", "success=ok.wav\r\nerror=e.wav\r\n", L"error", L"e.wav"},
        {"empty value", "warning =\r\nwarning=w.wav\r\n", L"warning", L""},
        {"last line without line end", "success=ok.wav\nerror=e.wav", L"error", L"e.wav"},
        {"indented comment", "  // error = e.wav\n", L"error", L""},
        {"inline // is part of the value", "error = e.wav // loud\n", L"error", L""},
        {"first line wins", "error=e.wav\nerror=f.wav\n", L"error", L"e.wav"},
        {"missing file", "error=missing.wav\n", L"error", L""},
        {"empty key", "=ok.wav\n", L"success", L""},
        {"no '='", "success ok.wav\n", L"success", L""},
        {"case counts", "Error=e.wav\n", L"error", L""},
        // Every 255-byte piece is a line: the tail of a long comment is live.
        {"long line tail", "//" + std::string(253, '-') + "error=e.wav\n", L"error", L"e.wav"},
        {"NUL ends the piece", std::string("error=e.wav\0x\n", 14), L"error", L"e.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("Sound/Sound.inf", c.scheme);
        const std::wstring expected = c.file.empty() ? L"" : soundFolder + c.file;
        EXPECT_EQ(expected, GetEventSoundFile(system, codePage, c.event));
    }
}

// The first call has a program path but no scheme; the second has a scheme but no program path.
// Either one missing is enough for silence.
TEST_F(SoundSchemeFileTest, MissingSchemeOrProgramPathIsSilent)
{
    EXPECT_EQ(L"", GetEventSoundFile(system, codePage, L"success"));
    folder.Write("Sound/Sound.inf", "success=ok.wav\n");
    system.hasProgramPath = false;
    EXPECT_EQ(L"", GetEventSoundFile(system, codePage, L"success"));
}

TEST_F(SoundSchemeFileTest, PlayEventSoundPlaysTheStylesFileOrNothing)
{
    folder.Write("Sound/Sound.inf", "success=ok.wav\nwarning=w.wav\nerror=gone.wav\n");
    RecordingPlayer player;
    PlayEventSound(system, codePage, player, 0x20);  // a question plays "success"
    PlayEventSound(system, codePage, player, 0x40);  // information plays "warning"
    PlayEventSound(system, codePage, player, 0x10);  // its file is missing
    // Comparing the whole list also proves that the third call, whose file is missing, never
    // reached the player.
    EXPECT_EQ((std::vector<std::wstring>{soundFolder + L"ok.wav", soundFolder + L"w.wav"}), player.played);
}

} // namespace
