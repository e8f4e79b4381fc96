#pragma once
// Where the task switcher lives: beside the hook's own executable.
#include <cstddef>
#include <string_view>

constexpr std::size_t SWITCHER_PATH_CAPACITY = 260; // characters, terminator included
constexpr wchar_t SWITCHER_FILE_NAME[] = L"\\Flipdeck.Exe";

// Writes the folder of moduleFileName (cut at its last '\') plus "\Flipdeck.Exe"
// into buffer, never past capacity characters. A module name that could not be
// read (moduleKnown false) gives just "\Flipdeck.Exe". When the result does not
// fit, buffer holds an empty string and the result is false: nothing is started.
bool BuildSwitcherPath(bool moduleKnown, std::wstring_view moduleFileName, wchar_t* buffer,
                       std::size_t capacity);
