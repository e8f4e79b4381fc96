/*
 * Plays the sound that belongs to a message box style. PlayEventSound turns the style into an
 * event name, GetEventSoundFile looks that name up in the scheme file, and the resulting path goes
 * to the player. Each failure on the way yields an empty path, which means no sound.
 */
#include "kit/core/SoundScheme.h"

#include "kit/core/ConfigFile.h"
#include "kit/core/DeviceProfile.h"
#include "kit/core/KitFile.h"

namespace {

const wchar_t kSoundFolderName[] = L"Sound\\";
const wchar_t kSchemeFileName[] = L"Sound.inf";

// The value of the first line whose key is eventName. Unlike the skin reader,
// every piece counts as a line here, also one without a line end.
std::wstring FindEventValue(std::FILE* file, const IAnsiCodePage& codePage,
                            const std::wstring& eventName)
{
    std::string piece;
    while (ReadLinePiece(file, LineMode::Binary, piece)) {
        const std::wstring line = TrimWhiteSpace(codePage.ToWide(piece));
        if (line.empty() || line.compare(0, 2, L"//") == 0)
            continue;
        const std::size_t equals = line.find(L'=');
        if (equals == std::wstring::npos)
            continue;
        // The name must match exactly, case included, and the first match decides even if its
        // value is empty. The split is at the first equals sign, so a value may contain others.
        if (TrimWhiteSpace(line.substr(0, equals)) == eventName)
            return TrimWhiteSpace(line.substr(equals + 1));
    }
    return std::wstring();
}

} // namespace

const wchar_t* EventNameForStyle(unsigned style)
{
    // Keeps bits 4 to 7 only: 0x34 gives 0x30, a warning, while 0x20 falls to the default.
    switch (style & 0xF0) {
    case 0x40:
    case 0x30:
        return L"warning";
    case 0x10:
        return L"error";
    default:
        return L"success";
    }
}

std::wstring GetEventSoundFile(const ISystemInfo& system, const IAnsiCodePage& codePage,
                               const std::wstring& eventName)
{
    std::wstring folder;
    if (!GetProgramFolder(system, folder))
        return std::wstring();
    folder += kSoundFolderName;

    std::wstring value;
    {
        // The inner block ends the handle's life before the sound file is opened.
        CFileHandle scheme = OpenKitFile(folder + kSchemeFileName, FileAccess::Read);
        if (!scheme)
            return std::wstring();
        value = FindEventValue(scheme.Get(), codePage, eventName);
    }
    if (value.empty())
        return std::wstring();

    const std::wstring path = folder + value;
    // Opened only to see whether it can be read; the handle is a temporary.
    if (!OpenKitFile(path, FileAccess::Read))
        return std::wstring();
    return path;
}

void PlayEventSound(const ISystemInfo& system, const IAnsiCodePage& codePage, ISoundPlayer& player,
                    unsigned style)
{
    const std::wstring path = GetEventSoundFile(system, codePage, EventNameForStyle(style));
    if (!path.empty())
        player.PlayFile(path);
}
