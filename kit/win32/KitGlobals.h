#pragma once
// The kit's program-wide objects and the calls bound to them and to this
// system. Linking kit_win32 builds them during static initialisation, in this
// order: the skin file name, the skin configuration (which also fixes the
// screen scale, the high-resolution flag and the device type), then the
// registry store. Every window therefore sees the final scale.
#include <string>

#include "kit/core/DeviceProfile.h"
#include "kit/core/RegistryStore.h"
#include "kit/core/SkinConfig.h"

extern std::wstring g_strSkinFileName;
extern CSkinConfig g_skinConfig;
extern CRegistryStore g_registryStore;

// The running program's folder, ending with "\".
bool GetProgramFolder(std::wstring& path);
int GetScreenOrientation();
std::wstring GetEventSoundFile(const std::wstring& eventName);
// Starts the sound of a message box style's event, if the scheme names one.
void PlayEventSound(unsigned style);
