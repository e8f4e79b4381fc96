/*
 * Tests the editable exception list and the option settings kept in the registry. The list model
 * holds records, a selection and a modified mark: adding, renaming and removing act on the
 * selection, and the mark decides whether there is anything to save. The settings tests run on a
 * registry in memory and check defaults, writing of differences only, and a title that is removed
 * as it is read.
 */
#include <gtest/gtest.h>

#include "fdoption/core/ExceptionListModel.h"
#include "fdoption/core/OptionSettings.h"
#include "kit/core/MemoryRegistry.h"
#include "kit/core/RegistryStore.h"

namespace {

TEST(ExceptionListModel, AddingAKnownTitleSelectsItsFirstRecordInsteadOfAShadowedCopy)
{
    ExceptionListModel model;
    // Reset selects the first record and clears the modified mark; the tests below rely on both.
    model.Reset({{L"Notes", false, false, true}, {L"Calc", false, false, false}});
    model.AddOrSelect(L"Calc");
    EXPECT_EQ(1, model.Selection());
    EXPECT_EQ(2u, model.Count());
    EXPECT_FALSE(model.Modified());

    // An unknown title is appended and selected, so the flag change that follows lands on the new
    // record at index 2.
    model.AddOrSelect(L"Word");
    EXPECT_EQ(2, model.Selection());
    EXPECT_EQ(3u, model.Count());
    model.SetSelectedFlags(true, false, false);
    EXPECT_TRUE(model.Modified());
    // The extra parentheses keep the commas within the braces from being taken as separate macro
    // arguments.
    EXPECT_EQ((ExceptionEntry{L"Word", true, false, false}), *model.Selected());
}

// An edit that is not marked is lost: closing asks nothing and a save skips the list.
TEST(ExceptionListModel, EveryEditMarksTheListModifiedAndNothingElseDoes)
{
    struct Case {
        const char* name;
        void (*edit)(ExceptionListModel&);
        bool modified;
    };
    // Each edit starts from "Notes" selected with flags false, false, true. "Same flags" therefore
    // writes what is already there, and "Calc" is a free title because only the whole title
    // "Calculator" is listed.
    const Case cases[] = {
        {"flag change", [](ExceptionListModel& m) { m.SetSelectedFlags(true, true, true); }, true},
        {"title change", [](ExceptionListModel& m) { EXPECT_TRUE(m.SetSelectedTitle(L"Calc")); }, true},
        {"removal", [](ExceptionListModel& m) { m.RemoveSelected(); }, true},
        {"new record", [](ExceptionListModel& m) { m.AddOrSelect(L"Word"); }, true},
        {"same flags", [](ExceptionListModel& m) { m.SetSelectedFlags(false, false, true); }, false},
        {"same title", [](ExceptionListModel& m) { EXPECT_TRUE(m.SetSelectedTitle(L"Notes")); }, false},
        {"known title added", [](ExceptionListModel& m) { m.AddOrSelect(L"Calculator"); }, false},
        {"selection moved", [](ExceptionListModel& m) { m.Select(1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExceptionListModel model;
        model.Reset({{L"Notes", false, false, true}, {L"Calculator"}});
        c.edit(model);
        EXPECT_EQ(c.modified, model.Modified());
    }
}

TEST(ExceptionListModel, RenamingToATitleThatIsListedIsRefused)
{
    ExceptionListModel model;
    model.Reset({{L"Notes", false, false, true}, {L"Calculator"}});
    model.Select(1);
    // A refused rename must leave the old title and the mark alone.
    EXPECT_FALSE(model.SetSelectedTitle(L"Notes"));
    EXPECT_EQ(L"Calculator", model.Selected()->title);
    EXPECT_FALSE(model.Modified());
    // Typing passes through other titles on its way: each step is judged alone.
    EXPECT_TRUE(model.SetSelectedTitle(L"Notes2"));
    EXPECT_EQ(L"Notes2", model.Selected()->title);
    // Records without a title yet may be several.
    model.AddOrSelect(L"");
    model.AddOrSelect(L"");
    EXPECT_TRUE(model.SetSelectedTitle(L""));
}

TEST(ExceptionListModel, TitlesAreCutToWhatTheSwitcherCompares)
{
    const std::wstring longTitle(SWITCHER_TITLE_MAX + 20, L'x');
    const std::wstring cut(SWITCHER_TITLE_MAX, L'x');
    ExceptionListModel model;
    model.Reset({{L"Notes"}});
    model.AddOrSelect(longTitle);
    EXPECT_EQ(cut, model.Selected()->title);
    // One character too many is cut off before the comparison, so this selects the existing record
    // instead of adding a third.
    model.AddOrSelect(cut + L"y");
    EXPECT_EQ(2u, model.Count()) << "the same title once cut";

    model.Select(0);
    EXPECT_FALSE(model.SetSelectedTitle(longTitle)) << "cut, it is the other record's title";
    // Needs SWITCHER_TITLE_MAX to be at most 100. With a larger limit nothing would be cut and the
    // next comparison would fail.
    EXPECT_TRUE(model.SetSelectedTitle(std::wstring(100, L'z')));
    EXPECT_EQ(std::wstring(SWITCHER_TITLE_MAX, L'z'), model.Selected()->title);
}

TEST(ExceptionListModel, ReloadKeepsTheSelectedTitleSelected)
{
    ExceptionListModel model;
    model.Reset({{L"A"}, {L"B"}});
    model.Select(1);
    // "B" moves from index 1 to index 2, so the selection has to follow the title and not the
    // index.
    model.ResetKeepingSelection({{L"New"}, {L"A"}, {L"B"}});
    EXPECT_EQ(L"B", model.Selected()->title);
    EXPECT_FALSE(model.Modified());
    model.ResetKeepingSelection({{L"C"}});
    EXPECT_EQ(L"C", model.Selected()->title) << "gone: the first record, as after a load";
}

TEST(ExceptionListModel, RemovingMovesTheSelectionToANeighbour)
{
    ExceptionListModel model;
    model.Reset({{L"A"}, {L"B"}, {L"C"}});
    model.Select(1);
    // Removing B from A, B, C selects C, which takes its index. Removing C, now the last, falls
    // back to A, and removing A leaves no selection.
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
    // The record without a title stays in the list for editing, flags and all; only EntriesToSave
    // leaves it out.
    EXPECT_EQ(2u, model.Count());
    EXPECT_EQ((std::vector<ExceptionEntry>{{L"A", true}}), model.EntriesToSave());
}

TEST(ExceptionListModel, LineShowsFlagsBeforeTitle)
{
    // The flags are hide, minimize and keep, in that order; a dash stands for one that is off.
    EXPECT_EQ(L"[H - K]  Notes", ExceptionLineText({L"Notes", true, false, true}));
    EXPECT_EQ(L"[- M -]  (no title)", ExceptionLineText({L"", false, true, false}));
}

TEST(OptionSettings, MissingValuesReadAsTheSwitchersDefaultsAndOnlyChangesAreWritten)
{
    CMemoryRegistry registry;
    CRegistryStore store(registry);
    store.SetKeyPath(FLIPDECK_KEY_PATH);
    // Only these two values exist. The stored 0 hides Today, the last of the five, and the stored
    // 7 comes back unchanged as the third gesture code; the rest must come from the defaults.
    store.WriteDword(0, L"Today");
    store.WriteDword(7, L"Gesture");

    const OptionSettings loaded = LoadOptionSettings(store);
    EXPECT_EQ((std::array<bool, 5>{{true, true, true, true, false}}), loaded.panelShown);
    EXPECT_EQ((std::array<std::uint32_t, 3>{{0, 2, 7}}), loaded.gestureCodes);

    OptionSettings changed = loaded;
    changed.panelShown[1] = false;  // "Minimize Btn"
    changed.gestureCodes[0] = 1;    // "Tab"
    // The loaded settings serve as the base of comparison: only the two values that differ from
    // them are written.
    ASSERT_TRUE(SaveOptionSettings(store, changed, loaded));

    // Starts at a value that neither read should return, so a read that leaves it untouched is
    // noticed.
    std::uint32_t value = 99;
    EXPECT_TRUE(store.ReadDword(&value, L"Minimize Btn"));
    EXPECT_EQ(0u, value);
    EXPECT_TRUE(store.ReadDword(&value, L"Tab"));
    EXPECT_EQ(1u, value);
    EXPECT_FALSE(store.ReadDword(&value, L"Close Btn")) << "unchanged values stay as they were";
    EXPECT_FALSE(store.ReadDword(&value, L"Tab and Hold"));
    EXPECT_EQ(changed, LoadOptionSettings(store));
    // Each key opened by loading and saving must have been closed again.
    EXPECT_EQ(0u, registry.OpenKeyCount());
}

TEST(OptionSettings, TaskIgnoreIsTakenOnce)
{
    CMemoryRegistry registry;
    CRegistryStore store(registry);
    EXPECT_EQ(L"", TakeTaskIgnoreTitle(store));
    store.WriteString(L"Inbox", TASK_IGNORE_VALUE);
    EXPECT_EQ(L"Inbox", TakeTaskIgnoreTitle(store));
    // The second take finds nothing because the first removed the value, so a title is handled
    // once.
    EXPECT_EQ(L"", TakeTaskIgnoreTitle(store));
}

TEST(OptionSettings, EveryGestureCodeHasWords)
{
    // The text must start with the code and a colon, such as "4294967295:" for the last one, so a
    // code without a meaning of its own still shows its number.
    for (std::uint32_t code : {0u, 1u, 2u, 3u, 4u, 0xFFFFFFFFu})
        EXPECT_EQ(std::to_wstring(code) + L":", GestureCodeMeaning(code).substr(0, std::to_wstring(code).size() + 1));
}

}  // namespace
