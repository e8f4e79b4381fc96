#pragma once
// Sound output on Win32: PlaySoundW, started asynchronously.
#include "kit/core/SoundScheme.h"

class CWin32SoundPlayer : public ISoundPlayer {
public:
    void PlayFile(const std::wstring& path) override;
};

ISoundPlayer& Win32SoundPlayer();
