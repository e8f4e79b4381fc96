#pragma once
// The message boxes' sound scheme: "Sound\Sound.inf" beside the program maps
// the events "success", "error" and "warning" to sound files in that folder.
// The file is read anew for every sound, so edits count at the next box.
#include <string>

#include "kit/core/AnsiCodePage.h"
#include "kit/core/SystemInfo.h"

// Starts playing a sound file and returns at once.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void PlayFile(const std::wstring& path) = 0;
};

// The event of a message box style, chosen by its icon bits.
const wchar_t* EventNameForStyle(unsigned style);

// The full path of the event's sound file, or "" when the scheme names none
// or the named file does not exist.
std::wstring GetEventSoundFile(const ISystemInfo& system, const IAnsiCodePage& codePage,
                               const std::wstring& eventName);

// Plays the sound of the style's event; silence on every failure.
void PlayEventSound(const ISystemInfo& system, const IAnsiCodePage& codePage, ISoundPlayer& player,
                    unsigned style);
