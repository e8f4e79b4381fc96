#pragma once
// The task switcher's start-up decisions: what the command line asks for, and
// the Record button shortcut that follows the Notes shortcut.
#include <cstddef>
#include <filesystem>
#include <string>

enum class StartAction { OpenWindow, CloseForeground, MinimizeForeground };

// The whole line decides: "-c" followed by a blank, or "-C", opens the window.
StartAction ParseStartAction(const std::wstring& arguments);

// The text up to the first white space, at most maxChars characters, of an 8-bit text.
std::string FirstWord(const std::string& text, std::size_t maxChars);

constexpr std::size_t SHORTCUT_WORD_CHARS = 259;

// Writes the first word of source as the whole content of target. When source
// cannot be read or holds no word, target is left as it was; folders are never made.
bool CopyShortcutFirstWord(const std::filesystem::path& source, const std::filesystem::path& target);
