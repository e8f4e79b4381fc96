#include "kit/win32/Win32Sound.h"

#include <windows.h>
#include <mmsystem.h>

// Returns at once; a failure to play is silence.
void CWin32SoundPlayer::PlayFile(const std::wstring& path)
{
    PlaySoundW(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC);
}

ISoundPlayer& Win32SoundPlayer()
{
    static CWin32SoundPlayer player;
    return player;
}
