#pragma once
// The decision part of LaunchTaskSwitcher: which argument an action code asks
// for, and which foreground windows "-c" must leave alone.
#include <cstdint>
#include <string>

enum class SwitcherArgument {
    None,     // no argument: open the task switcher's panel
    Close,    // "-c"
    Minimize, // "-m"
};

// Registry action codes.
constexpr std::uint32_t ACTION_NONE = 0;
constexpr std::uint32_t ACTION_CLOSE = 1;
constexpr std::uint32_t ACTION_OPEN = 2;
constexpr std::uint32_t ACTION_MINIMIZE = 3;

// False for every code that starts nothing (0 and unknown codes).
bool ArgumentForCode(std::uint32_t code, SwitcherArgument& argument);

// "-c", "-m", or nullptr for no argument.
const wchar_t* ArgumentText(SwitcherArgument argument);

struct ForegroundInfo {
    bool isToday = false;   // the foreground window is the Today screen
    std::wstring title;     // as read into a 64-character buffer
    std::wstring className; // as read into a 64-character buffer
};

// System windows that "-c" must never close. A plain substring search, so an
// empty title (or class) counts as protected.
bool IsProtectedForeground(const ForegroundInfo& foreground);
