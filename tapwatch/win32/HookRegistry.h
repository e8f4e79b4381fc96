#pragma once
// The few registry calls of the hook, on the task switcher's key.
#include <windows.h>

constexpr wchar_t FLIPDECK_KEY[] = L"Software\\ZANDREL\\Velmora\\Flipdeck";

// False when the value is missing or is not a DWORD.
bool ReadFlipdeckDword(const wchar_t* name, DWORD& value);
void WriteFlipdeckDword(const wchar_t* name, DWORD value);
