/*
 * Moves the panel switches and gesture codes between OptionSettings and the registry store. The
 * two tables supply the value names, and entry i of a table belongs to element i of the matching
 * settings array, so their order must stay in step. Each function sets the store's key path before
 * it reads or writes.
 */
#include "fdoption/core/OptionSettings.h"

#include "kit/core/RegistryStore.h"

const std::array<SettingName, PANEL_SETTING_COUNT> PANEL_SETTINGS{{
    {L"Close Btn", L"Close button"},
    {L"Minimize Btn", L"Minimize button"},
    {L"Close All But Active Btn", L"Close All But Active button"},
    {L"Close All Btn", L"Close All button"},
    {L"Today", L"Today row"},
}};

const std::array<SettingName, GESTURE_COUNT> GESTURES{{
    {L"Tab", L"Tap"},
    {L"Tab and Hold", L"Tap and hold"},
    {L"Gesture", L"Drag out"},
}};

std::wstring GestureCodeMeaning(std::uint32_t code)
{
    switch (code) {
    case 0:
        return L"0: nothing";
    case 1:
        return L"1: close program";
    case 2:
        return L"2: show task list";
    case 3:
        return L"3: minimize program";
    default:
        return std::to_wstring(code) + L": does nothing";
    }
}

OptionSettings LoadOptionSettings(CRegistryStore& store)
{
    OptionSettings settings;
    store.SetKeyPath(FLIPDECK_KEY_PATH);
    for (std::size_t i = 0; i < PANEL_SETTING_COUNT; ++i) {
        // Starting at 1 means an element counts as shown unless the read puts 0 here.
        std::uint32_t value = 1;
        store.ReadDword(&value, PANEL_SETTINGS[i].value);
        // The panel hides an element only for 0.
        settings.panelShown[i] = value != 0;
    }
    for (std::size_t i = 0; i < GESTURE_COUNT; ++i)
        store.ReadDword(&settings.gestureCodes[i], GESTURES[i].value);
    return settings;
}

// loaded is the state to compare with: values equal to it are not written, so a change made
// elsewhere to a setting the user left alone survives.
bool SaveOptionSettings(CRegistryStore& store, const OptionSettings& settings, const OptionSettings& loaded)
{
    bool ok = true;
    store.SetKeyPath(FLIPDECK_KEY_PATH);
    for (std::size_t i = 0; i < PANEL_SETTING_COUNT; ++i) {
        // The write stands left of && so that it still runs after an earlier one has failed; ok
        // then reports whether all succeeded.
        if (settings.panelShown[i] != loaded.panelShown[i])
            ok = store.WriteDword(settings.panelShown[i] ? 1 : 0, PANEL_SETTINGS[i].value) && ok;
    }
    for (std::size_t i = 0; i < GESTURE_COUNT; ++i) {
        if (settings.gestureCodes[i] != loaded.gestureCodes[i])
            ok = store.WriteDword(settings.gestureCodes[i], GESTURES[i].value) && ok;
    }
    return ok;
}

// Clears the stored title as it hands it over, so a title is taken once. A failed read and an
// empty value both give an empty string, and then nothing is written.
std::wstring TakeTaskIgnoreTitle(CRegistryStore& store)
{
    store.SetKeyPath(FLIPDECK_KEY_PATH);
    std::wstring title;
    if (!store.ReadString(title, TASK_IGNORE_VALUE) || title.empty())
        return L"";
    store.WriteString(L"", TASK_IGNORE_VALUE);
    return title;
}
