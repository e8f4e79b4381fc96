/*
 * Constructs the kit's shared skin configuration and registry store during static initialisation,
 * and binds the kit's general functions to this system. Each wrapper forwards to the overload of
 * its own name that takes the system services as explicit arguments.
 */
#include "kit/win32/KitGlobals.h"

#include "kit/win32/Win32Registry.h"
#include "kit/win32/Win32Sound.h"
#include "kit/win32/Win32System.h"

// Definition order is construction order within this file; keep it.
std::wstring g_strSkinFileName = L"Default.inf";
CSkinConfig g_skinConfig(Win32SystemInfo(), Win32AnsiCodePage(), g_strSkinFileName);
CRegistryStore g_registryStore(Win32Registry());

bool GetProgramFolder(std::wstring& path)
{
    return GetProgramFolder(Win32SystemInfo(), path);
}

int GetScreenOrientation()
{
    return GetScreenOrientation(Win32SystemInfo());
}

std::wstring GetEventSoundFile(const std::wstring& eventName)
{
    return GetEventSoundFile(Win32SystemInfo(), Win32AnsiCodePage(), eventName);
}

void PlayEventSound(unsigned style)
{
    PlayEventSound(Win32SystemInfo(), Win32AnsiCodePage(), Win32SoundPlayer(), style);
}
