#pragma once
// The task switcher's settings that the options program edits: the five panel
// elements and the three taskbar gesture codes, all DWORD values of the task
// switcher's registry key, and the title handed over in "Task Ignore".
#include <array>
#include <cstdint>
#include <string>

class CRegistryStore;

constexpr wchar_t FLIPDECK_KEY_PATH[] = L"Software\\ZANDREL\\Velmora\\Flipdeck";
constexpr wchar_t TASK_IGNORE_VALUE[] = L"Task Ignore";

constexpr std::size_t PANEL_SETTING_COUNT = 5;
constexpr std::size_t GESTURE_COUNT = 3;

struct SettingName {
    const wchar_t* value;  // the registry value
    const wchar_t* label;  // what the dialog calls it
};

// "Close Btn", "Minimize Btn", "Close All But Active Btn", "Close All Btn", "Today".
extern const std::array<SettingName, PANEL_SETTING_COUNT> PANEL_SETTINGS;
// "Tab", "Tab and Hold", "Gesture".
extern const std::array<SettingName, GESTURE_COUNT> GESTURES;

// The gesture codes the hook knows: 0 nothing, 1 close ("-c"), 2 open the panel, 3 minimise ("-m").
constexpr std::uint32_t GESTURE_CODE_COUNT = 4;
// The code's meaning in words; any other code starts nothing.
std::wstring GestureCodeMeaning(std::uint32_t code);

struct OptionSettings {
    std::array<bool, PANEL_SETTING_COUNT> panelShown{{true, true, true, true, true}};
    // The hook's defaults for missing values: a tap and a drag do nothing, a hold opens the panel.
    std::array<std::uint32_t, GESTURE_COUNT> gestureCodes{{0, 2, 0}};

    bool operator==(const OptionSettings& other) const
    {
        return panelShown == other.panelShown && gestureCodes == other.gestureCodes;
    }
    bool operator!=(const OptionSettings& other) const { return !(*this == other); }
};

// Missing values keep their defaults; nothing is written.
OptionSettings LoadOptionSettings(CRegistryStore& store);
// Writes the values that differ from loaded; false when a write failed.
bool SaveOptionSettings(CRegistryStore& store, const OptionSettings& settings, const OptionSettings& loaded);

// Reads "Task Ignore" and clears it, so the title is taken over once only.
// Empty when there was none.
std::wstring TakeTaskIgnoreTitle(CRegistryStore& store);
