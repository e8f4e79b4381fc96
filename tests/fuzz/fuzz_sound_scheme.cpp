// The sound scheme scanner on arbitrary bytes: every answer is silence or an
// existing file in the sound folder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "FuzzSupport.h"
#include "kit/core/KitFile.h"
#include "kit/core/SoundScheme.h"

namespace {

class CountingPlayer : public ISoundPlayer {
public:
    // Only the number of calls matters here; the path is dropped and nothing is heard.
    int plays = 0;
    void PlayFile(const std::wstring&) override { ++plays; }
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The folder and its three sounds are made once per process, on the first input; after that
    // only Sound.inf is rewritten. The result of mkdir is ignored, so a folder that already exists
    // does no harm.
    static const std::string soundFolder = [] {
        std::string folder = FuzzFolder() + "/Sound";
        mkdir(folder.c_str(), 0700);
        for (const char* name : {"ok.wav", "e.wav", "w.wav"}) {
            // Four bytes are enough, because the checks below open the sound but do not decode it.
            const std::uint8_t riff[] = {'R', 'I', 'F', 'F'};
            WriteFuzzFile(folder + "/" + name, riff, sizeof riff);
        }
        return folder;
    }();
    WriteFuzzFile(soundFolder + "/Sound.inf", data, size);

    FuzzSystem system;
    CWindows1252CodePage codePage;
    const std::wstring folder = ToKitPath(soundFolder) + L"\\";
    for (const wchar_t* event : {L"success", L"error", L"warning"}) {
        const std::wstring path = GetEventSoundFile(system, codePage, event);
        // The path must be longer than the folder prefix, so the bare folder does not pass as a
        // sound.
        Check(path.empty() || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0));
        Check(path.empty() || static_cast<bool>(OpenKitFile(path, FileAccess::Read)));
    }
    CountingPlayer player;
    for (unsigned style : {0x00u, 0x10u, 0x20u, 0x30u, 0x40u})
        PlayEventSound(system, codePage, player, style);
    // Five styles are tried, so more than five plays would mean that one style played twice.
    Check(player.plays <= 5);
    return 0;
}
