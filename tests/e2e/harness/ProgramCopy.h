#pragma once
// A program of the suite copied into a folder of its own, with its skin and
// sound folders missing or cut short, for runs without a usable skin.
#include <string>

namespace e2e {

enum class SkinCopy {
    Missing,  // no interfaces\ and Sound\ beside the program
    Damaged,  // every archive and sound cut to half its length; the .inf files whole
};

// The copy's path; empty when the copy failed.
std::wstring CopyProgramAlone(const wchar_t* program, SkinCopy skin);
const char* SkinCopyName(SkinCopy skin);

// A program of the system (Wine's own notepad, regedit, winemine...); empty when not found.
std::wstring SystemProgram(const wchar_t* name);

}  // namespace e2e
