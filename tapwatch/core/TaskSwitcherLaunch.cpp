/*
 * Turns action codes into the task switcher's argument and its command-line text, and matches the
 * foreground window's names against two fixed lists.
 */
#include "tapwatch/core/TaskSwitcherLaunch.h"

#include <string_view>

namespace {
// Case counts, and a fragment such as "Work" matches too, inside "Worker".
constexpr std::wstring_view PROTECTED_CLASSES = L"menu_worker \\ HHTaskBar \\ MS_SIPBUTTON \\ ActiveSync \\ "
                                                L"Explore \\ Static \\ Worker \\ Phone \\ Dialog \\ Beam \\";
constexpr std::wstring_view PROTECTED_TITLES = L"Programs \\ ActiveSync \\ Phone \\";
} // namespace

bool ArgumentForCode(std::uint32_t code, SwitcherArgument& argument)
{
    switch (code) {
    case ACTION_CLOSE:
        argument = SwitcherArgument::Close;
        return true;
    case ACTION_OPEN:
        argument = SwitcherArgument::None;
        return true;
    case ACTION_MINIMIZE:
        argument = SwitcherArgument::Minimize;
        return true;
    default:
        // argument is left unchanged here; test the result before using it.
        return false;
    }
}

const wchar_t* ArgumentText(SwitcherArgument argument)
{
    switch (argument) {
    case SwitcherArgument::Close:
        return L"-c";
    case SwitcherArgument::Minimize:
        return L"-m";
    case SwitcherArgument::None:
        break;
    }
    return nullptr;
}

bool IsProtectedForeground(const ForegroundInfo& foreground)
{
    // The Today screen arrives with empty names, which find matches at position 0, so it must be
    // let through before the search.
    if (foreground.isToday)
        return false;
    return PROTECTED_CLASSES.find(foreground.className) != std::wstring_view::npos ||
           PROTECTED_TITLES.find(foreground.title) != std::wstring_view::npos;
}
