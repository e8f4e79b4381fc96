#include <gtest/gtest.h>

#include "fdoption/core/ExceptionListModel.h"
#include "fdoption/core/OptionSettings.h"
#include "kit/core/MemoryRegistry.h"
#include "kit/core/RegistryStore.h"

namespace {

TEST(ExceptionListModel, AddingAKnownTitleSelectsItsFirstRecordInsteadOfAShadowedCopy)
{
    ExceptionListModel model;
    model.Reset({{L"Notes", false, false, true}, {L"Calc", false, false, false}});
    model.AddOrSelect(L"Calc");
    EXPECT_EQ(1, model.Selection());
    EXPECT_EQ(2u, model.Count());
    EXPECT_FALSE(model.Modified());

    model.AddOrSelect(L"Word");
    EXPECT_EQ(2, model.Selection());
    EXPECT_EQ(3u, model.Count());
    model.SetSelectedFlags(true, false, false);
    EXPECT_TRUE(model.Modified());
    EXPECT_EQ((ExceptionEntry{L"Word", true, false, false}), *model.Selected());
}

TEST(ExceptionListModel, RemovingMovesTheSelectionToANeighbour)
{
    ExceptionListModel model;
    model.Reset({{L"A"}, {L"B"}, {L"C"}});
    model.Select(1);
    model.RemoveSelected();
    EXPECT_EQ(L"C", model.Selected()->title);
    model.RemoveSelected();
    EXPECT_EQ(L"A", model.Selected()->title);
    model.RemoveSelected();
    EXPECT_EQ(nullptr, model.Selected());
    model.RemoveSelected();  // nothing selected: nothing happens
    EXPECT_EQ(0u, model.Count());
}

TEST(ExceptionListModel, RecordsWithoutTitleAreNotSaved)
{
    ExceptionListModel model;
    model.Reset({{L"A", true}});
    model.AddOrSelect(L"");
    model.SetSelectedFlags(true, true, true);
    EXPECT_EQ(2u, model.Count());
    EXPECT_EQ((std::vector<ExceptionEntry>{{L"A", true}}), model.EntriesToSave());
}

TEST(ExceptionListModel, LineShowsFlagsBeforeTitle)
{
    EXPECT_EQ(L"[H - K]  Notes", ExceptionLineText({L"Notes", true, false, true}));
    EXPECT_EQ(L"[- M -]  (no title)", ExceptionLineText({L"", false, true, false}));
}

TEST(OptionSettings, MissingValuesReadAsTheSwitchersDefaultsAndOnlyChangesAreWritten)
{
    CMemoryRegistry registry;
    CRegistryStore store(registry);
    store.SetKeyPath(FLIPDECK_KEY_PATH);
    store.WriteDword(0, L"Today");
    store.WriteDword(7, L"Gesture");

    const OptionSettings loaded = LoadOptionSettings(store);
    EXPECT_EQ((std::array<bool, 5>{{true, true, true, true, false}}), loaded.panelShown);
    EXPECT_EQ((std::array<std::uint32_t, 3>{{0, 2, 7}}), loaded.gestureCodes);

    OptionSettings changed = loaded;
    changed.panelShown[1] = false;  // "Minimize Btn"
    changed.gestureCodes[0] = 1;    // "Tab"
    ASSERT_TRUE(SaveOptionSettings(store, changed, loaded));

    std::uint32_t value = 99;
    EXPECT_TRUE(store.ReadDword(&value, L"Minimize Btn"));
    EXPECT_EQ(0u, value);
    EXPECT_TRUE(store.ReadDword(&value, L"Tab"));
    EXPECT_EQ(1u, value);
    EXPECT_FALSE(store.ReadDword(&value, L"Close Btn")) << "unchanged values stay as they were";
    EXPECT_FALSE(store.ReadDword(&value, L"Tab and Hold"));
    EXPECT_EQ(changed, LoadOptionSettings(store));
    EXPECT_EQ(0u, registry.OpenKeyCount());
}

TEST(OptionSettings, TaskIgnoreIsTakenOnce)
{
    CMemoryRegistry registry;
    CRegistryStore store(registry);
    EXPECT_EQ(L"", TakeTaskIgnoreTitle(store));
    store.WriteString(L"Inbox", TASK_IGNORE_VALUE);
    EXPECT_EQ(L"Inbox", TakeTaskIgnoreTitle(store));
    EXPECT_EQ(L"", TakeTaskIgnoreTitle(store));
}

TEST(OptionSettings, EveryGestureCodeHasWords)
{
    for (std::uint32_t code : {0u, 1u, 2u, 3u, 4u, 0xFFFFFFFFu})
        EXPECT_EQ(std::to_wstring(code) + L":", GestureCodeMeaning(code).substr(0, std::to_wstring(code).size() + 1));
}

}  // namespace
