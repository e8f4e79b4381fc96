/*
 * Checks the process list model by feeding it snapshots, taps and keys and reading back rows,
 * selection and top row. Snapshots end in a spare entry that the merge turns into the idle row, so
 * a list has one row more than the processes given. The model keeps sort order, selection and
 * scroll position between merges, and many tests therefore merge twice and compare. Rows are 18
 * pixels high, and tap positions are written as multiples of that. The paint tests reduce the
 * visible rows to band contents and compare two such states to find what must be drawn again.
 */
#include <gtest/gtest.h>

#include "gaugewell/core/ProcessListModel.h"

namespace {

std::vector<ProcessRecord> Snapshot(std::initializer_list<ProcessRecord> records)
{
    std::vector<ProcessRecord> s(records);
    s.emplace_back(); // the spare entry for the idle row
    return s;
}

void Merge(CProcessListModel& model, std::vector<ProcessRecord> snapshot)
{
    // The count covers the real processes and leaves out the spare entry at the end, whose share
    // the merge works out itself.
    model.MergeSnapshot(snapshot, snapshot.size() - 1);
}

std::vector<std::wstring> Names(const CProcessListModel& model)
{
    std::vector<std::wstring> names;
    ProcessRecord r;
    // No row count is needed: CopyRowRecord returns false for the first index past the rows and
    // ends the loop.
    for (int i = 0; model.CopyRowRecord(i, r); ++i)
        names.push_back(r.exeFile);
    return names;
}

// Five processes; the idle row gets 100 - 60 = 40 %.
std::vector<ProcessRecord> FiveProcesses()
{
    // A record lists id, name, CPU share and memory figure, and optionally the creation time. This
    // order matches none of the sorted orders expected below, so a sort that did nothing would
    // show.
    return Snapshot({{4, L"delta.exe", 5.0f, 4000.0f},
                     {1, L"Alpha.exe", 30.0f, 1000.0f},
                     {3, L"charlie.exe", 0.0f, 9000.0f},
                     {2, L"bravo.exe", 25.0f, 100.0f}});
}

// Gives the model the given rows (the idle row included) on a page of rowsPerPage full rows.
void FillRows(CProcessListModel& model, int rows, int rowsPerPage)
{
    // The 5 extra pixels leave a partly visible row under the full ones: 5 rows per page give 5 *
    // 18 + 5 = 95 pixels.
    model.Layout(rowsPerPage * CProcessListModel::ROW_HEIGHT + 5);
    std::vector<ProcessRecord> snapshot;
    // Adds one process fewer than rows, since the idle row completes the count: for 3 rows, p0
    // with id 1 and p1 with id 2.
    for (int i = 0; i + 1 < rows; ++i)
        snapshot.push_back(ProcessRecord{static_cast<std::uint32_t>(i + 1), L"p" + std::to_wstring(i), 0.0f, 0.0f});
    snapshot.emplace_back();
    // A merge adds the idle row even when there is no process, so a list with no rows is reached
    // only by not merging.
    if (rows > 0)
        model.MergeSnapshot(snapshot, rows - 1);
}

// Merges a snapshot of rows - 1 processes (the idle row completes it) without a new layout.
void FillRowsKeepingLayout(CProcessListModel& model, int rows)
{
    // Leaving out Layout means that the page size set earlier still applies and the row count is
    // the one thing that changes.
    std::vector<ProcessRecord> snapshot;
    for (int i = 0; i + 1 < rows; ++i)
        snapshot.push_back(ProcessRecord{static_cast<std::uint32_t>(i + 1), L"p" + std::to_wstring(i), 0.0f, 0.0f});
    snapshot.emplace_back();
    model.MergeSnapshot(snapshot, rows - 1);
}

} // namespace

TEST(ProcessListMerge, SortsByNameOrValueInBothDirections)
{
    struct Case {
        const char* name;
        int processTaps;
        int valueTaps;
        bool cpuView;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {"no sort: enumeration order, idle last", 0, 0, true,
         {L"delta.exe", L"Alpha.exe", L"charlie.exe", L"bravo.exe", L"System Idle Process"}},
        {"name A to Z, case ignored", 1, 0, true,
         {L"Alpha.exe", L"bravo.exe", L"charlie.exe", L"delta.exe", L"System Idle Process"}},
        {"name Z to A", 2, 0, true,
         {L"System Idle Process", L"delta.exe", L"charlie.exe", L"bravo.exe", L"Alpha.exe"}},
        {"CPU greatest first", 0, 1, true,
         {L"System Idle Process", L"Alpha.exe", L"bravo.exe", L"delta.exe", L"charlie.exe"}},
        {"CPU smallest first", 0, 2, true,
         {L"charlie.exe", L"delta.exe", L"bravo.exe", L"Alpha.exe", L"System Idle Process"}},
        {"memory greatest first", 0, 1, false,
         {L"charlie.exe", L"delta.exe", L"Alpha.exe", L"bravo.exe", L"System Idle Process"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProcessListModel model;
        // One tap on a header sorts in its first direction and a second tap reverses it; no tap
        // keeps the order of the snapshot. The taps and the view are set before the merge, which
        // then sorts by them.
        for (int i = 0; i < c.processTaps; ++i)
            model.TapProcessHeader();
        for (int i = 0; i < c.valueTaps; ++i)
            model.TapValueHeader();
        // Chooses which figure the value sort compares. The idle row leads by CPU share with its
        // 40 %, but comes last by memory.
        model.SetCpuView(c.cpuView);
        Merge(model, FiveProcesses());
        EXPECT_EQ(Names(model), c.expected);
    }
}

TEST(ProcessListMerge, ValueTapClearsNameDirectionSoNextNameTapSortsAToZ)
{
    CProcessListModel model;
    model.TapProcessHeader();
    // A value tap resets the name direction as well as the name sort. If the direction were kept,
    // the next name tap would count as the second one and sort from Z to A.
    model.TapValueHeader();
    EXPECT_FALSE(model.Sort().byName);
    model.TapProcessHeader();
    const SortSettings sort = model.Sort();
    EXPECT_TRUE(sort.byName && sort.nameAscending);
    EXPECT_FALSE(sort.byValue || sort.valueDescending);
}

TEST(ProcessListMerge, SmallerSnapshotRemovesSurplusRows)
{
    CProcessListModel model;
    FillRows(model, 8, 5);
    std::size_t notified = 0;
    // The listener gets the number of rows after the merge, the idle row included, so one process
    // reports 2.
    model.SetMergeListener([&](std::size_t rows) { notified = rows; });
    Merge(model, Snapshot({{7, L"only.exe", 1.0f, 0.0f}}));
    EXPECT_EQ(Names(model), (std::vector<std::wstring>{L"only.exe", L"System Idle Process"}));
    EXPECT_EQ(notified, 2u);
}

TEST(ProcessListMerge, SelectionStaysOnItsProcessThroughReorderingAndEnds)
{
    CProcessListModel model;
    model.Layout(5 * 18);
    model.TapValueHeader(); // greater shares first
    Merge(model, Snapshot({{10, L"a.exe", 30.0f, 0}, {20, L"b.exe", 20.0f, 0}, {30, L"c.exe", 10.0f, 0}}));
    // The shares 30, 20 and 10 leave 40 for the idle row, so the order is idle, a, b, c. A tap at
    // y = 40 falls in row 40 / 18 = 2, which is b.exe.
    model.TapUp(2 * 18 + 4); // the idle row's 40 % leads
    ProcessRecord chosen;
    ASSERT_TRUE(model.CopyRowRecord(model.SelectedIndex(), chosen));
    ASSERT_EQ(chosen.processId, 20u);

    // b.exe drops to the bottom of the value order, and a new process comes in above it.
    Merge(model, Snapshot({{10, L"a.exe", 30.0f, 0}, {40, L"d.exe", 25.0f, 0}, {20, L"b.exe", 1.0f, 0},
                           {30, L"c.exe", 10.0f, 0}}));
    ProcessRecord selected;
    ASSERT_TRUE(model.CopyRowRecord(model.SelectedIndex(), selected));
    EXPECT_EQ(selected.processId, 20u);
    // The shares now add up to 66 and leave 34 for the idle row: idle 34, a 30, d 25, c 10, b 1.
    // The selection moves from row 2 to row 4 together with its process.
    EXPECT_EQ(model.SelectedIndex(), 4);

    // Once b.exe has ended nothing is selected, and no later merge selects another process.
    for (int i = 0; i < 2; ++i) {
        // The second pass starts from a selection of -1, which must not be matched to a row or
        // reset to the first one.
        Merge(model, Snapshot({{10, L"a.exe", 30.0f, 0}, {30, L"c.exe", 10.0f, 0}}));
        EXPECT_EQ(model.SelectedIndex(), -1);
    }
    // A tap chooses again.
    model.TapUp(4);
    ASSERT_TRUE(model.CopyRowRecord(model.SelectedIndex(), selected));
    Merge(model, Snapshot({{30, L"c.exe", 10.0f, 0}, {10, L"a.exe", 30.0f, 0}}));
    // The tap chose row 0, the idle row with its 60 %. The merge gets the processes in another
    // order, and the selection must still agree with a search by key.
    EXPECT_EQ(model.SelectedIndex(), model.IndexOfProcess(KeyOf(selected)));
}

// A process is identified by id and creation time together, because the system hands ids out
// again. Key {20, 600} no longer matches once id 20 carries the creation time 900, even though the
// name is equal.
TEST(ProcessListMerge, ANewProcessUnderTheSelectedIdAndNameIsNotSelected)
{
    CProcessListModel model;
    model.Layout(5 * 18);
    Merge(model, Snapshot({{10, L"a.exe", 1.0f, 0, 500}, {20, L"b.exe", 1.0f, 0, 600}}));
    model.TapUp(18 + 4);
    ASSERT_EQ(model.SelectedIndex(), 1);
    // b.exe ended and its id went to another b.exe, created later.
    Merge(model, Snapshot({{10, L"a.exe", 1.0f, 0, 500}, {20, L"b.exe", 1.0f, 0, 900}}));
    EXPECT_EQ(model.SelectedIndex(), -1);
    EXPECT_EQ(model.IndexOfProcess(ProcessKey{20, 600}), -1);
    EXPECT_EQ(model.IndexOfProcess(ProcessKey{20, 900}), 1);
}

TEST(ProcessListMerge, ShrinkingListKeepsTheTopRowWhileAFullPageFitsBelowIt)
{
    struct Case {
        const char* name;
        int top;
        int newRows;
        int expectedTop;
    };
    // 30 rows on pages of 10.
    const Case cases[] = {
        {"top far enough from the end stays", 12, 25, 12},
        {"scrolled to the bottom shows the new last page", 20, 27, 17},
        {"fewer rows than a page goes to the top", 20, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProcessListModel model;
        FillRows(model, 30, 10);
        model.SetTopRow(c.top);
        FillRowsKeepingLayout(model, c.newRows);
        // The top row may be at most rows minus page size, and never below 0. For 25 rows the
        // limit is 15, so 12 stays; for 27 it is 17, so 20 moves up to 17; 6 rows don't fill a
        // page and give 0.
        EXPECT_EQ(model.TopRow(), c.expectedTop);
    }
}

TEST(ProcessListRows, CopyAndRemoveIgnoreIndicesOutsideTheRows)
{
    CProcessListModel model;
    FillRows(model, 3, 5);
    ProcessRecord r;
    // Three rows have the indices 0 to 2, so 3 is the first one outside.
    EXPECT_FALSE(model.CopyRowRecord(3, r));
    EXPECT_FALSE(model.CopyRowRecord(-1, r));
    EXPECT_FALSE(model.RemoveRow(3));
    EXPECT_EQ(model.IndexOfProcess(ProcessKey{2, 0}), 1);
    EXPECT_EQ(model.IndexOfProcess(ProcessKey{77, 0}), -1);
    // The -1 of a failed search may be passed straight to RemoveRow, which refuses it and changes
    // nothing.
    EXPECT_FALSE(model.RemoveRow(model.IndexOfProcess(ProcessKey{77, 0})));
    model.TapUp(2 * 18);
    EXPECT_TRUE(model.RemoveRow(1));
    EXPECT_EQ(model.RowCount(), 2);
    // Row 2 was selected before row 1 was removed. The selection goes back to row 0 and doesn't
    // follow its process, unlike in a merge.
    EXPECT_EQ(model.SelectedIndex(), 0);
    EXPECT_EQ(model.TopRow(), 0);
}

TEST(ProcessListTaps, SelectRowsAndScrollOnThePartialRow)
{
    struct Case {
        const char* name;
        int rows;
        int y;
        int selected;
        int top;
        bool scroll;
    };
    const Case cases[] = {
        {"a full row", 20, 2 * 18 + 3, 2, 0, false},
        {"below the last row selects the last", 3, 200, 2, 0, false},
        {"no rows gives -1", 0, 10, -1, 0, false},
        {"partially visible row scrolls one row", 20, 5 * 18 + 2, 5, 1, true},
        {"negative y does nothing", 20, -4, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProcessListModel model;
        FillRows(model, c.rows, 5);
        // With five full rows, y = 92 falls in row 5, which is only partly visible: it is selected
        // and the top row moves to 1 so that it shows in full. With three rows, y = 200 is past
        // the end and is held at row 2. A negative y leaves the selection at its starting value 0.
        const ListTapResult result = model.TapUp(c.y);
        EXPECT_EQ(model.SelectedIndex(), c.selected);
        EXPECT_EQ(model.TopRow(), c.top);
        EXPECT_EQ(result.scrollDown, c.scroll);
    }
}

TEST(ProcessListKeys, DownAndUpMoveSelectionAndTopRow)
{
    CProcessListModel model;
    FillRows(model, 8, 3);
    // Down through the page: the fourth press leaves the page and scrolls.
    for (int i = 1; i <= 2; ++i) {
        const ListKeyResult r = model.KeyDown(KEY_DOWN);
        EXPECT_TRUE(r.redraw);
        EXPECT_EQ(r.forwardKey, 0u);
    }
    // The page shows rows 0 to 2, so moving to row 3 raises the top row to 1. The key is then
    // returned in forwardKey, which stays 0 while the selection moves within the page.
    ListKeyResult r = model.KeyDown(KEY_DOWN);
    EXPECT_EQ(model.SelectedIndex(), 3);
    EXPECT_EQ(model.TopRow(), 1);
    EXPECT_EQ(r.forwardKey, KEY_DOWN);
    // Up to the top row and one further scrolls back.
    model.KeyDown(KEY_UP);
    model.KeyDown(KEY_UP);
    // The two presses went from row 3 to row 1, which is the top row, so nothing has scrolled yet.
    // The next press leaves the page upwards.
    EXPECT_EQ(model.TopRow(), 1);
    r = model.KeyDown(KEY_UP);
    EXPECT_EQ(model.SelectedIndex(), 0);
    EXPECT_EQ(model.TopRow(), 0);
    EXPECT_EQ(r.forwardKey, KEY_UP);
    // A key that is neither up nor down still asks for a redraw.
    EXPECT_TRUE(model.KeyDown(0x41).redraw);
}

TEST(ProcessListKeys, EndsOfTheListChangeNothingAndDoNotRedraw)
{
    CProcessListModel model;
    // Two rows on a page of three: one process and the idle row.
    FillRows(model, 2, 3);
    EXPECT_FALSE(model.KeyDown(KEY_UP).redraw);
    model.KeyDown(KEY_DOWN);
    EXPECT_EQ(model.SelectedIndex(), 1);
    EXPECT_FALSE(model.KeyDown(KEY_DOWN).redraw);
    EXPECT_EQ(model.SelectedIndex(), 1);

    CProcessListModel empty;
    empty.Layout(100);
    EXPECT_FALSE(empty.KeyDown(KEY_DOWN).redraw);
    // A model without rows still reports 0 as its selection. The index alone doesn't prove that a
    // row exists; CopyRowRecord tells by its result.
    EXPECT_EQ(empty.SelectedIndex(), 0);
}

TEST(ProcessListPaint, VisibleRowsIncludeThePartialRow)
{
    CProcessListModel model;
    FillRows(model, 10, 4);
    model.SetTopRow(2);
    const std::vector<VisibleRow> rows = model.VisibleRows();
    // Four full rows and the partial one from top row 2 on give the indices 2 to 6.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows.front().index, 2);
    EXPECT_EQ(rows.back().index, 6);
    CProcessListModel fits;
    FillRows(fits, 4, 4);
    // The space for a partial row is there, but no fifth row exists to fill it.
    EXPECT_EQ(fits.VisibleRows().size(), 4u);
}

TEST(ProcessListPaint, ColoursColumnsAndTexts)
{
    // Even rows are white and odd ones shaded. For a selected row the third argument picks the
    // highlight, and 5 and 6 lie on either side of that choice.
    EXPECT_EQ(RowFillColor(3, true, 6), 0xD6C631u);
    EXPECT_EQ(RowFillColor(3, true, 5), 0x808080u);
    EXPECT_EQ(RowFillColor(3, false, 6), 0xC8C8C8u);
    EXPECT_EQ(RowFillColor(4, false, 6), 0xFFFFFFu);
    EXPECT_EQ(RowTextColor(true), 0xFFFFFFu);
    EXPECT_EQ(RowTextColor(false), 0x000000u);

    const Rect client{0, 0, 236, 200};
    RowColumns c = ComputeRowColumns(client, 36, 1, false, true, true);
    // The row is 14 pixels narrower than the client area here, 236 - 14 = 222. In the second
    // layout, at scale 2, it reaches past the edge instead, 632 + 2 = 634.
    EXPECT_EQ(c.row, (Rect{0, 36, 222, 54}));
    EXPECT_EQ(c.name, (Rect{4, 36, 100, 54}));
    // The name text stops 2 pixels per scale step before its column ends: 98 of 100 here, 256 of
    // 260 at scale 2.
    EXPECT_EQ(c.nameTextRight, 98);
    EXPECT_EQ(c.pid, (Rect{100, 36, 160, 54}));
    EXPECT_EQ(c.value, (Rect{160, 36, 222, 54}));
    c = ComputeRowColumns(Rect{0, 0, 632, 300}, 0, 2, true, false, false);
    EXPECT_EQ(c.row.right, 634);
    EXPECT_EQ(c.name.right, 260);
    EXPECT_EQ(c.nameTextRight, 256);
    EXPECT_EQ(c.pid.right, 430);
    EXPECT_EQ(c.value, (Rect{436, 0, 610, 36}));

    // Process ids are written as eight hexadecimal digits in upper case, filled up with zeros.
    EXPECT_EQ(FormatProcessId(0), L"00000000");
    EXPECT_EQ(FormatProcessId(0x1A2B), L"00001A2B");
    const std::wstring warning = TerminateWarningText(ProcessRecord{0x4D2, L"notepad.exe", 0, 0});
    EXPECT_NE(warning.find(L"terminate the process notepad.exe (PID 000004D2)?"), std::wstring::npos);
    EXPECT_EQ(FormatCpuShare(3.14159f), L"3.14");
    EXPECT_EQ(FormatCpuShare(-2.5f), L"-2.50");
    // 16 bytes are 0.016 KB and round to 0.0. Without a test for the room, the text stays in KB
    // however large the figure is.
    EXPECT_EQ(FormatMemory(16.0f), L"0.0 KB");
    EXPECT_EQ(FormatMemory(1536.0f * 1024), L"1536.0 KB");
}

TEST(ProcessListPaint, OnlyBandsWhoseFiguresOrRowsChangedArePaintedAgain)
{
    CProcessListModel model;
    model.Layout(3 * 18 + 5); // three full rows and the partial one
    Merge(model, Snapshot({{1, L"a.exe", 0.0f, 1000.0f}, {2, L"b.exe", 10.0f, 1000.0f}, {3, L"c.exe", 0.0f, 1000.0f},
                           {4, L"d.exe", 0.0f, 1000.0f}, {5, L"e.exe", 0.0f, 1000.0f}}));
    const std::vector<BandContent> first = BandContents(model.VisibleRows(), true);
    // With no sort set, the bands show a, b, c and d in snapshot order. e.exe and the idle row lie
    // below the page.
    ASSERT_EQ(first.size(), 4u);

    // b.exe's share changes; the rest of the page shows the same.
    Merge(model, Snapshot({{1, L"a.exe", 0.0f, 1000.0f}, {2, L"b.exe", 20.0f, 1000.0f}, {3, L"c.exe", 0.0f, 1000.0f},
                           {4, L"d.exe", 0.0f, 1000.0f}, {5, L"e.exe", 0.0f, 1000.0f}}));
    const std::vector<BandContent> second = BandContents(model.VisibleRows(), true);
    // The idle row's share changes with b.exe's, but it isn't visible and so adds no band.
    EXPECT_EQ(ChangedBands(first, second), (std::vector<int>{1}));

    // In the memory view a changed memory figure is painted again, a changed share is not.
    const std::vector<BandContent> memoryBefore = BandContents(model.VisibleRows(), false);
    Merge(model, Snapshot({{1, L"a.exe", 5.0f, 1000.0f}, {2, L"b.exe", 20.0f, 9000.0f}, {3, L"c.exe", 0.0f, 1000.0f},
                           {4, L"d.exe", 0.0f, 1000.0f}, {5, L"e.exe", 0.0f, 1000.0f}}));
    EXPECT_EQ(ChangedBands(memoryBefore, BandContents(model.VisibleRows(), false)), (std::vector<int>{1}));

    // A new process under a reused id, name and figures: its icon may differ.
    const std::vector<BandContent> reusedBefore = BandContents(model.VisibleRows(), true);
    Merge(model, Snapshot({{1, L"a.exe", 5.0f, 1000.0f}, {2, L"b.exe", 20.0f, 9000.0f}, {3, L"c.exe", 0.0f, 1000.0f, 77},
                           {4, L"d.exe", 0.0f, 1000.0f}, {5, L"e.exe", 0.0f, 1000.0f}}));
    // Only the creation time of c.exe differs, and that is enough to mark band 2.
    EXPECT_EQ(ChangedBands(reusedBefore, BandContents(model.VisibleRows(), true)), (std::vector<int>{2}));

    // a.exe ends: every band below it shows another row, and the last band goes.
    Merge(model, Snapshot({{2, L"b.exe", 20.0f, 1000.0f}, {3, L"c.exe", 0.0f, 1000.0f}}));
    // The bands were a, b, c, d and are now b, c and the idle row. Bands 0 to 2 show other rows,
    // and band 3 counts as changed because it must be cleared.
    EXPECT_EQ(ChangedBands(second, BandContents(model.VisibleRows(), true)), (std::vector<int>{0, 1, 2, 3}));

    // A tap moves the highlight: two bands.
    model.TapUp(0);
    const std::vector<BandContent> third = BandContents(model.VisibleRows(), true);
    // y = 36 is the third full row, so the tap doesn't scroll and just the old and the new
    // highlight differ.
    model.TapUp(2 * 18);
    EXPECT_EQ(ChangedBands(third, BandContents(model.VisibleRows(), true)), (std::vector<int>{0, 2}));
}

TEST(ProcessListPaint, MemoryTakesTheFirstUnitThatFitsItsColumn)
{
    // The value column left visible beside the scroll bar or the border.
    EXPECT_EQ(ComputeRowColumns(Rect{0, 0, 236, 200}, 0, 1, false, true, false).valueRoom, 59);
    EXPECT_EQ(ComputeRowColumns(Rect{0, 0, 472, 400}, 0, 2, false, true, false).valueRoom, 118);
    EXPECT_EQ(ComputeRowColumns(Rect{0, 0, 316, 200}, 0, 1, true, true, false).valueRoom, 84);
    // Without the scroll bar 3 more pixels are left than in the first check, 62 against 59.
    EXPECT_EQ(ComputeRowColumns(Rect{0, 0, 236, 200}, 0, 1, false, false, false).valueRoom, 62);

    struct Case {
        float bytes;
        std::size_t room; // characters that fit
        const wchar_t* expected;
    };
    // KB is tried first, then MB, then GB. "616080.0 KB" has 11 characters: with room for 11 it
    // stays, with room for 9 it becomes 616080 / 1024 = 601.6 MB.
    const Case cases[] = {
        {16.0f, 9, L"0.0 KB"},
        {512.0f * 1024, 9, L"512.0 KB"},
        {616080.0f * 1024, 9, L"601.6 MB"},
        {616080.0f * 1024, 11, L"616080.0 KB"},
        {15940.0f * 1024, 9, L"15.6 MB"},
        {3.5f * 1024 * 1024 * 1024, 8, L"3.5 GB"},
        {3.5f * 1024 * 1024 * 1024, 10, L"3584.0 MB"},
        {5000.0f * 1024 * 1024 * 1024, 4, L"5000.0 GB"}, // nothing fits: the largest unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The fit test is passed in, so the formatter needs no font: here it counts characters,
        // where a painting caller can measure pixels.
        EXPECT_EQ(FormatMemory(c.bytes, [&](const std::wstring& text) { return text.size() <= c.room; }),
                  c.expected);
    }
}
