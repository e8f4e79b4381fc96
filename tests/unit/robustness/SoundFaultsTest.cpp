// "Sound.inf" that is damaged or names files that cannot be played: the
// message box stays silent or hands the player a path inside the sound
// folder, whose refusal is ignored; nothing is read beyond the file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "RobustnessSupport.h"
#include "kit/core/AnsiCodePage.h"
#include "kit/core/SoundScheme.h"

namespace {

class RecordingPlayer : public ISoundPlayer {
public:
    std::vector<std::wstring> played;
    void PlayFile(const std::wstring& path) override { played.push_back(path); }
};

TEST(SoundFaults, SchemesThatCannotBePlayedStaySilentOrNameTheirFile)
{
    const unsigned kErrorStyle = 0x10;
    struct Case {
        const char* what;
        std::string scheme;
        const char* played;  // below Sound\, or nullptr for silence
    } cases[] = {
        {"names a missing file", "error=gone.wav\r\n", nullptr},
        {"names a text file", "error=notes.txt\r\n", "notes.txt"},
        {"names a damaged wave file", "error=cut.wav\r\n", "cut.wav"},
        {"one line of a megabyte without a line end", std::string(1 << 20, 'e'), nullptr},
        // Pieces of a long line count as lines of their own.
        {"a line longer than a piece", std::string(300, ' ') + "error=cut.wav\n", "cut.wav"},
        {"NUL bytes end a line early", std::string("error\0=cut.wav\n", 15), nullptr},
        {"binary noise, then a good line", std::string("\xff\xfe\x00\x01\r\r\n", 7) + "error=cut.wav\n",
         "cut.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchProgram program;
        program.Write("Sound/notes.txt", "not a sound");
        program.Write("Sound/cut.wav", "RIFF\x24\x08\x00\x00WAVEfmt ");
        program.Write("Sound/Sound.inf", c.scheme);

        CWindows1252CodePage codePage;
        RecordingPlayer player;
        PlayEventSound(program, codePage, player, kErrorStyle);
        if (c.played) {
            ASSERT_EQ(1u, player.played.size());
            EXPECT_EQ(program.KitFolder("Sound") + std::wstring(c.played, c.played + strlen(c.played)),
                      player.played[0]);
        } else {
            EXPECT_TRUE(player.played.empty());
        }
    }
}

TEST(SoundFaults, SchemeThatIsAFolderOrMissingFolderIsSilent)
{
    CWindows1252CodePage codePage;
    RecordingPlayer player;
    ScratchProgram noFolder;
    PlayEventSound(noFolder, codePage, player, 0x40);
    ScratchProgram folderScheme;
    std::filesystem::create_directories(folderScheme.Root() / "Sound" / "Sound.inf");
    PlayEventSound(folderScheme, codePage, player, 0x40);
    EXPECT_TRUE(player.played.empty());
}

} // namespace
