#pragma once
// Files beside a module: the task switcher beside the hook, the hook beside
// Tapwatch. Nothing is ever looked for on a search path.
#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t SWITCHER_PATH_CAPACITY = 260; // characters, terminator included
constexpr wchar_t SWITCHER_FILE_NAME[] = L"\\Flipdeck.Exe";

// Writes the folder of moduleFileName (cut at its last '\') plus "\Flipdeck.Exe"
// into buffer, never past capacity characters. A module name that could not be
// read (moduleKnown false) gives just "\Flipdeck.Exe". When the result does not
// fit, buffer holds an empty string and the result is false: nothing is started.
bool BuildSwitcherPath(bool moduleKnown, std::wstring_view moduleFileName, wchar_t* buffer,
                       std::size_t capacity);

// fileName in the folder of moduleFileName; empty when that name has no folder.
std::wstring FileBesideModule(std::wstring_view moduleFileName, std::wstring_view fileName);
